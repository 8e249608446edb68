// The items at the left of every shown row: the line number, the matched
// employee with its drop-down arrow, and the check box.
#include <gtest/gtest.h>

#include <string>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

// Line numbers are drawn centred. The names use DT_WORD_ELLIPSIS alone, so each check has to pass
// the flags of its own column or the expected text lands elsewhere.
constexpr uint32_t kCentred = DT_WORD_ELLIPSIS | DT_CENTER;
// Two records of four tab-separated fields, and their order decides the match numbers 1 and 2. The
// second name is too long for the name rectangle, which gives the ellipsis check something to cut.
const char* const kEmployees =
    "G1\tMary Smith\tW7\t1234567T\r\nG2\tBartholomew Fitzgerald-Montgomery\tW9\t7654321X";

class SideColumnsTest : public PaintFixture {
protected:
    // With the band ending at y 46 and rows of 23, offset 2 gives 92. The top of row offset + 1
    // doubles as the unpainted bottom edge of row offset. This holds only for the fixture's usual
    // metrics, so the test with 15-pixel rows works out its own tops.
    static int32_t rowTop(int32_t offset) { return kBandBottom + offset * kRowHeight; }
    // The line number's text rectangle: 2 right of the row's left, 1 down.
    static Rect numberRect(int32_t offset) { return {2, rowTop(offset) + 1, 49, rowTop(offset + 1)}; }
    // The inside of the number cell without its one-pixel frame: row 0 is framed as {0, 46, 49,
    // 69}, which leaves {1, 47, 48, 68}. The text rectangle reaches one pixel further right and
    // down, so the two must not be swapped.
    static Rect numberArea(int32_t offset) { return {1, rowTop(offset) + 1, 48, rowTop(offset + 1) - 1}; }
    // The name's text rectangle ends 14 pixels before the row's right edge,
    // where the arrow starts.
    static Rect nameRect(int32_t offset) { return {51, rowTop(offset) + 1, 155, rowTop(offset + 1)}; }
    // Stops at x 155 so that the arrow, present on unmatched rows too, does not spoil a check for
    // an empty name.
    static Rect nameArea(int32_t offset) { return {50, rowTop(offset) + 1, 155, rowTop(offset + 1) - 1}; }

    // `first` is the number expected in the top shown row, not a row index; each row below must
    // show one more. Frame and text are both checked for every row.
    void expectLineNumbers(const Image& picture, int32_t first, int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            const std::string number = std::to_string(first + k);
            EXPECT_TRUE(framed(picture, Rect{0, rowTop(k), 49, rowTop(k + 1)})) << number;
            EXPECT_TRUE(showsText(picture, number, numberRect(k), kCentred, kBack, numberArea(k)));
        }
    }
    // The arrow starts at x 155, which is 14 short of the column's right edge at 169, and 2 below
    // the row's top.
    void expectArrow(const Image& picture, int32_t offset) {
        EXPECT_TRUE(drawnAt(picture, 155, rowTop(offset) + 2, resourcePixels("#103"))) << "row offset " << offset;
    }
    // The mapping names the one column "Works No", and the match by eWorksNo needs that mapping,
    // the lines and the employees in place, so it comes last. The caller takes a snapshot without
    // calling paint(), so it also relies on these calls having repainted the control.
    void matchEmployees(std::string_view file) {
        load(file);
        grid.SetEmpList(kEmployees);
        grid.SetAllFieldMappings("Works No");
        grid.MatchWith(eWorksNo);
    }
};

TEST_F(SideColumnsTest, BeforeAnyLoadOneRowWithoutACheckBox) {
    const Image picture = paint();
    expectLineNumbers(picture, 1, 1);
    EXPECT_TRUE(framed(picture, Rect{49, 46, 169, 69}));
    expectArrow(picture, 0);
    EXPECT_TRUE(filledWith(picture, nameArea(0), kBack));
    // The rectangle stops before x 189 and y 68, where the two grid lines run even without a file.
    EXPECT_TRUE(filledWith(picture, Rect{169, 46, 189, 68}, kWhite)) << "no check box";
}

TEST_F(SideColumnsTest, LineNumbersCountDataLinesFromOne) {
    load(numberedLines(40, 2));
    paint();
    struct Case {
        bool headers;
        int32_t topRow;
        int32_t firstNumber;
    };
    for (const Case c : {Case{false, 0, 1}, Case{false, 10, 11}, Case{true, 1, 1}, Case{true, 10, 10}}) {
        grid.HasHeaders(c.headers);
        // The scroll has to repaint by itself: the picture below is a plain snapshot, and without
        // a repaint it would still show the numbers of the previous position.
        container.VScroll1().Value(c.topRow);
        ASSERT_EQ(g.m_iTopRow, c.topRow);
        SCOPED_TRACE(::testing::Message() << "headers " << c.headers << ", top row " << c.topRow);
        expectLineNumbers(host.snapshot(), c.firstNumber, 3);
    }
}

TEST_F(SideColumnsTest, MatchedNamesAndAnArrowOnEveryRow) {
    matchEmployees("W7\r\nnobody\r\nW9");
    // A match is the employee's position counted from one, and 0 means none: W7 is the first
    // record, "nobody" is in no record, W9 is the second.
    ASSERT_EQ(g.m_iEmpMatch, (std::vector<int32_t>{1, 0, 2}));
    const Image picture = host.snapshot();
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(framed(picture, Rect{49, rowTop(k), 169, rowTop(k + 1)})) << k;
        expectArrow(picture, k);
        EXPECT_TRUE(filledWith(picture, Rect{165, rowTop(k) + 1, 168, rowTop(k + 1) - 1}, kBack))
            << "right of the arrow, row offset " << k;
    }
    EXPECT_TRUE(showsText(picture, "Mary Smith", nameRect(0), DT_WORD_ELLIPSIS, kBack, nameArea(0)));
    EXPECT_TRUE(filledWith(picture, nameArea(1), kBack)) << "an unmatched line has an empty employee cell";
    // The long name is cut with an ellipsis in its rectangle, short of the arrow.
    EXPECT_TRUE(showsText(picture, "Bartholomew Fitzgerald-Montgomery", nameRect(2), DT_WORD_ELLIPSIS, kBack,
                          nameArea(2)));
    const std::optional<Rect> ink = inkBounds(picture, nameArea(2), kBack);
    // Must stop the test here, because the checks below read through the optional.
    ASSERT_TRUE(ink.has_value());
    EXPECT_LE(ink->left, 52) << "left-aligned";
    EXPECT_GT(ink->right, 140) << "runs on to near the arrow";
}

TEST_F(SideColumnsTest, CheckBoxesFollowTheFlagsAtTheirPlace) {
    load(numberedLines(3, 2));
    g.m_bChecked[1] = kFalse;
    Image picture = paint();
    // x 173 is 4 into the data area. y 51 is the row top 46 plus 5, which centres a 13-pixel box
    // in a 23-pixel row: (23 - 13) / 2 = 5.
    EXPECT_TRUE(drawnAt(picture, 173, 51, resourcePixels("#102")));
    EXPECT_TRUE(drawnAt(picture, 173, 74, resourcePixels("#101"))) << "23 pixels lower, unchecked";
    EXPECT_TRUE(drawnAt(picture, 173, 97, resourcePixels("#102")));

    g.m_bChecked[0] = kFalse;
    g.m_bChecked[1] = kTrue;
    picture = paint();
    EXPECT_TRUE(drawnAt(picture, 173, 51, resourcePixels("#101")));
    EXPECT_TRUE(drawnAt(picture, 173, 74, resourcePixels("#102")));
}

TEST_F(SideColumnsTest, TheHeaderLineGetsNoCheckBox) {
    load(numberedLines(3, 2));
    grid.HasHeaders(true);
    g.m_bChecked[1] = kFalse;
    const Image picture = paint();
    EXPECT_TRUE(drawnAt(picture, 173, 51, resourcePixels("#101"))) << "the first shown row is line 1";
    EXPECT_TRUE(drawnAt(picture, 173, 74, resourcePixels("#102")));
    EXPECT_TRUE(filledWith(picture, Rect{169, 92, 189, 114}, kWhite)) << "two data lines, two boxes";
}

TEST_F(SideColumnsTest, BelowSixteenPixelsTheArrowReachesIntoTheNextRow) {
    // These metrics give rows of 15 pixels and a header band ending at y 30. The arrow needs 2 +
    // 14 = 16 pixels, one more than the row has.
    useMetrics(10, 7);
    load(numberedLines(3, 2));
    ASSERT_EQ(g.m_iRowHeight, 15);
    ASSERT_EQ(g.m_rcEmployees.top, 30);
    const Image picture = paint();
    const PixelBuffer arrow = resourcePixels("#103");
    // Each row's arrow starts 2 below its top and covers its bottom frame
    // line; its last pixel row lies in the next row, where that row's frame
    // paints over it. Below the last row nothing paints over it.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t top = 30 + 15 * k;
        // For row 0 the arrow covers y 32 to 45. Its pixel row 12 falls on the bottom frame at y
        // 44, and its last, row 13, on the next row's top frame at y 45. This depends on rows
        // being painted from top to bottom, each arrow after its own frame.
        EXPECT_EQ(picture.pixel(160, top + 14), arrow.pixel(5, 12)) << "over the bottom frame, row " << k;
        if (k < 2) {
            EXPECT_EQ(picture.pixel(160, top + 15), kFrameGrey) << "the next row's frame, row " << k;
        }
    }
    // Only the last row's arrow can be compared whole, since the others lose their last pixel row
    // to the frame below.
    EXPECT_TRUE(drawnAt(picture, 155, 62, arrow));
    EXPECT_EQ(picture.pixel(160, 75), arrow.pixel(5, 13)) << "below the last row";
    EXPECT_TRUE(drawnAt(picture, 173, 31, resourcePixels("#102"))) << "the box: 1 below the top at height 15";
}

}  // namespace
}  // namespace marlwick::test
