// The two scroll bars as the layout and the position leave them: range,
// value, place, visibility, the grey square the paint pass draws between
// them, and a pass that only reads them.
#include <gtest/gtest.h>

#include <string>

#include "state/GridState.h"
#include "support/FaultWatch.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class ScrollBarsConfigTest : public PaintFixture {
protected:
    ScrollBar& vbar = container.VScroll1();
    ScrollBar& hbar = container.HScroll1();

    // The background, which lies under both bars' places on the surface, shows
    // nowhere inside the bar: the bar is drawn over it.
    static ::testing::AssertionResult barDrawnOver(const Image& picture, const Rect& r) {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (picture.pixel(x, y) == kBack)
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") shows what lies beneath";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScrollBarsConfigTest, BothBarsAtSixHundredByFourHundred) {
    load(numberedLines(101, 8));
    const Image picture = paint();
    EXPECT_TRUE(vbar.Visible());
    EXPECT_EQ(vbar.rect(), (Rect{582, 0, 600, 382}));
    EXPECT_EQ(vbar.Min(), 0);
    EXPECT_EQ(vbar.Max(), 100);
    EXPECT_EQ(vbar.Value(), 0);
    EXPECT_TRUE(hbar.Visible());
    EXPECT_EQ(hbar.rect(), (Rect{0, 382, 582, 400}));
    EXPECT_EQ(hbar.Min(), 0);
    EXPECT_EQ(hbar.Max(), 8) << "the column count, not the last column's index";

    EXPECT_TRUE(filledWith(surfaceOnly(), Rect{582, 382, 600, 400}, kGridGrey)) << "light grey, no dark outline";
    EXPECT_TRUE(filledWith(picture, Rect{582, 382, 600, 400}, kGridGrey)) << "no bar covers the square";
    EXPECT_TRUE(barDrawnOver(picture, vbar.rect()));
    EXPECT_TRUE(barDrawnOver(picture, hbar.rect()));
}

TEST_F(ScrollBarsConfigTest, APageIsWhatIsShownWhole) {
    load(numberedLines(101, 8));
    paint();
    // 354 pixels of data area hold 15 rows of 23; 410 pixels right of the
    // check boxes hold 3 columns of 105 and part of a fourth.
    EXPECT_EQ(vbar.LargeChange(), 15);
    EXPECT_EQ(hbar.LargeChange(), 3);
    EXPECT_EQ(vbar.partRect(ScrollPart::Thumb).height64(), 346 * 15 / (100 + 15));
    EXPECT_EQ(hbar.partRect(ScrollPart::Thumb).width64(), 546 * 3 / (8 + 3));

    host.resize(600, 200);
    EXPECT_EQ(vbar.LargeChange(), 6) << "a smaller window, a smaller page";
}

TEST_F(ScrollBarsConfigTest, OneBarAloneTakesTheWholeSideAndNoSquareIsPainted) {
    load(numberedLines(40, 2));
    paint();
    EXPECT_TRUE(vbar.Visible());
    EXPECT_EQ(vbar.rect(), (Rect{582, 0, 600, 400}));
    EXPECT_FALSE(hbar.Visible());
    EXPECT_EQ(surfaceOnly().pixel(590, 395), kBack);

    load(numberedLines(3, 8));
    paint();
    EXPECT_FALSE(vbar.Visible());
    EXPECT_TRUE(hbar.Visible());
    EXPECT_EQ(hbar.rect(), (Rect{0, 382, 600, 400}));
    EXPECT_EQ(surfaceOnly().pixel(590, 395), kBack);
}

TEST_F(ScrollBarsConfigTest, VerticalRangeStartsAtTheFirstDataLine) {
    load(numberedLines(100, 2));
    paint();
    EXPECT_EQ(vbar.Min(), 0);
    EXPECT_EQ(vbar.Max(), 99);
    grid.HasHeaders(true);
    EXPECT_EQ(vbar.Min(), 1);
    EXPECT_EQ(vbar.Max(), 99);
    EXPECT_EQ(vbar.Value(), 1);

    // At the far end the last line is the only one shown.
    vbar.Value(99);
    EXPECT_EQ(g.m_iTopRow, 99);
    const Image picture = host.snapshot();
    EXPECT_TRUE(showsText(picture, "99", Rect{2, 47, 49, 69}, DT_WORD_ELLIPSIS | DT_CENTER, kBack,
                          Rect{1, 47, 48, 68}));
    EXPECT_TRUE(filledWith(picture, Rect{0, 69, 169, 400}, kBack)) << "one side row only";
}

TEST_F(ScrollBarsConfigTest, SwitchingToAHeaderLinePutsLineOneAtTheTop) {
    load(numberedLines(100, 2));
    paint();
    vbar.Value(40);
    ASSERT_EQ(g.m_iTopRow, 40);
    grid.HasHeaders(true);
    EXPECT_EQ(g.m_iTopRow, 1);
    EXPECT_EQ(vbar.Value(), 1) << "the bar follows at the next pass";
}

// The bars show the position; the paint pass reads them and sets nothing, so
// a move is one pass, whoever makes it.
TEST_F(ScrollBarsConfigTest, APassOnlyReadsTheBarsAndAMoveIsOnePass) {
    load(numberedLines(40, 2));
    paint();
    ASSERT_TRUE(vbar.Visible());

    int before = paints();
    vbar.Value(5);  // a person moves the bar
    EXPECT_EQ(g.m_iTopRow, 5);
    EXPECT_EQ(paints(), before + 1);

    before = paints();
    grid.HasHeaders(true);  // the control moves the position: the bar follows at once
    EXPECT_EQ(g.m_iTopRow, 1);
    EXPECT_EQ(vbar.Value(), 1);
    EXPECT_EQ(vbar.Min(), 1);
    EXPECT_EQ(paints(), before + 1) << "setting the bar raised its notification, which moves nothing";

    vbar.Visible(false);
    vbar.Left(3);
    grid.Refresh();
    EXPECT_FALSE(vbar.Visible()) << "painting never sets a bar";
    EXPECT_EQ(vbar.Left(), 3);
    grid.LayoutRectangles();
    EXPECT_TRUE(vbar.Visible()) << "the layout does";
    EXPECT_EQ(vbar.Left(), 582);

    // One the layout does not need moves nothing.
    load(numberedLines(5, 2));
    ASSERT_FALSE(vbar.Visible());
    before = paints();
    vbar.Value(3);
    EXPECT_EQ(g.m_iTopRow, 1);
    EXPECT_EQ(paints(), before);
}

// A position the range has no room for (a shorter file, here put in place
// by hand) is brought into it when the bars are set, and the steps after
// the value still run.
TEST_F(ScrollBarsConfigTest, SettingTheBarsKeepsThePositionInTheirRange) {
    load(numberedLines(40, 8));
    paint();
    g.m_iTopRow = 500;
    g.m_iLeftCol = -4;
    vbar.Height(5);
    grid.LayoutRectangles();
    EXPECT_EQ(g.m_iTopRow, 39);
    EXPECT_EQ(vbar.Value(), 39);
    EXPECT_EQ(g.m_iLeftCol, 0);
    EXPECT_EQ(hbar.Value(), 0);
    EXPECT_EQ(vbar.Height(), 382) << "the steps after the value still ran";
    EXPECT_TRUE(vbar.Visible());
}

TEST_F(ScrollBarsConfigTest, BeyondSixteenBitsTheBarsReachTheLastLineAndColumn) {
    std::string longFile;
    for (int i = 0; i < 100000; ++i) longFile += "x\r\n";
    load(longFile);
    paint();
    ASSERT_EQ(g.m_iRows, 99999);
    EXPECT_EQ(vbar.Max(), g.m_iRows);
    EXPECT_EQ(vbar.Min(), 0);
    EXPECT_EQ(vbar.rect(), (Rect{582, 0, 600, 400}));

    // At the far end the last line, numbered 100000, is the one shown.
    vbar.Value(vbar.Max());
    EXPECT_EQ(g.m_iTopRow, 99999);
    const Image picture = host.snapshot();
    EXPECT_TRUE(showsText(picture, "100000", Rect{2, 47, 49, 69}, DT_WORD_ELLIPSIS | DT_CENTER, kBack,
                          Rect{1, 47, 48, 68}));

    std::string wideLine = "x";
    for (int i = 1; i < 40000; ++i) wideLine += "\tx";
    load(wideLine);
    paint();
    ASSERT_EQ(g.m_iCols, 40000);
    EXPECT_EQ(hbar.Max(), g.m_iCols);
    EXPECT_TRUE(hbar.Visible());
    EXPECT_EQ(hbar.rect(), (Rect{0, 382, 600, 400}));
    hbar.Value(hbar.Max());
    EXPECT_EQ(g.m_iLeftCol, 40000);
}

TEST_F(ScrollBarsConfigTest, AShorterFileLoadedWhileScrolledDownShowsNoLines) {
    load(numberedLines(100, 2));
    paint();
    vbar.Value(60);
    load(numberedLines(5, 2));
    const Image picture = paint();
    EXPECT_EQ(g.m_iTopRow, 60) << "loading leaves the position";
    EXPECT_FALSE(vbar.Visible());
    EXPECT_TRUE(filledWith(picture, Rect{0, 46, 169, 400}, kBack)) << "no line numbers, no employee cells";
    EXPECT_TRUE(filledWith(picture, Rect{169, 47, 600, 400}, kWhite)) << "no texts, boxes or grid lines";
    // The column lines' end lies above the data area then; they must not run
    // up through the header band over the frames.
    for (const int32_t x : {189, 294, 399})
        for (int32_t y = 0; y < 46; ++y) ASSERT_NE(picture.pixel(x, y), kGridGrey) << x << "," << y;
}

TEST_F(ScrollBarsConfigTest, AFileWithFewerColumnsLoadedWhileScrolledRightShowsNoColumns) {
    load(numberedLines(3, 8));
    paint();
    hbar.Value(8);
    load(numberedLines(3, 2));
    const Image picture = paint();
    ASSERT_EQ(g.m_iLeftCol, 8);
    // The row lines cross the check-box column only, never the side columns.
    for (int32_t x = 0; x < 169; ++x) ASSERT_NE(picture.pixel(x, 68), kGridGrey) << x;
    EXPECT_EQ(picture.pixel(180, 68), kGridGrey);
    EXPECT_TRUE(filledWith(picture, Rect{190, 46, 600, 400}, kWhite));
}

TEST_F(ScrollBarsConfigTest, AtTheHorizontalFarEndTheDataAreaHasNoColumn) {
    load(numberedLines(3, 8));
    paint();
    hbar.Value(8);
    ASSERT_EQ(g.m_iLeftCol, 8);
    const Image picture = host.snapshot();
    // Only the check-box column's line and the row lines across it remain.
    EXPECT_TRUE(filledWith(picture, Rect{190, 46, 600, 382}, kWhite));
    EXPECT_EQ(picture.pixel(189, 100), kGridGrey);
    EXPECT_EQ(picture.pixel(180, 68), kGridGrey);
}

}  // namespace
}  // namespace marlwick::test
