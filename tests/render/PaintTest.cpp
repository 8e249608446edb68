// The paint pass as a whole, the data area's grid lines and the cell texts,
// checked on the picture of a 600 x 400 control laid out as the worked
// example (rows 23, columns 105, data area from x 169 and y 46).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

struct HLine {
    int32_t y, x0, x1;  // x1 not painted
};
struct VLine {
    int32_t x, y0, y1;  // y1 not painted
};

// Every pixel of `area` is white or on one of the lines, in grid grey, except
// inside the `skip` rectangles.
::testing::AssertionResult whiteWithLines(const Image& picture, const Rect& area, const std::vector<HLine>& hlines,
                                          const std::vector<VLine>& vlines, const std::vector<Rect>& skip = {}) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            bool skipped = false;
            for (const Rect& r : skip) skipped = skipped || r.contains({x, y});
            if (skipped) continue;
            bool onLine = false;
            for (const HLine& l : hlines) onLine = onLine || (y == l.y && x >= l.x0 && x < l.x1);
            for (const VLine& l : vlines) onLine = onLine || (x == l.x && y >= l.y0 && y < l.y1);
            const uint32_t expected = onLine ? kGridGrey : kWhite;
            if (picture.pixel(x, y) != expected)
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") 0x" << std::hex
                                                     << picture.pixel(x, y) << " instead of 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<HLine> rowLines(int32_t count, int32_t xEnd) {
    std::vector<HLine> lines;
    for (int32_t i = 1; i <= count; ++i) lines.push_back({kBandBottom + i * kRowHeight - 1, kDataLeft, xEnd});
    return lines;
}

std::vector<VLine> columnLines(int32_t count, int32_t yEnd) {
    std::vector<VLine> lines;
    for (int32_t i = 0; i < count; ++i) lines.push_back({kFirstColLeft - 1 + i * kColWidth, kBandBottom, yEnd});
    return lines;
}

class PaintTest : public PaintFixture {
protected:
    // The text rectangle of the cell `rowOffset` rows and `colOffset` columns
    // from the first shown one: shifted 2 right and 1 down, full cell size.
    static Rect textRect(int32_t rowOffset, int32_t colOffset) {
        const int32_t left = kFirstColLeft + colOffset * kColWidth + 2;
        const int32_t top = kBandBottom + rowOffset * kRowHeight + 1;
        return {left, top, left + kColWidth, top + kRowHeight};
    }
    static Rect checkBoxAt(int32_t rowOffset) {
        const int32_t top = kBandBottom + rowOffset * kRowHeight + 5;
        return {kDataLeft + 4, top, kDataLeft + 17, top + 13};
    }

    // Checks the texts and check boxes of the shown rows (cells "r<row>c<col>"
    // as numberedLines makes them) and returns where they lie, for
    // whiteWithLines to skip.
    std::vector<Rect> expectNumberedCells(const Image& picture, int32_t firstRow, int32_t rows, int32_t cols) {
        std::vector<Rect> drawn;
        const PixelBuffer checked = resourcePixels("#102");
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < cols; ++c) {
                const std::string text = "r" + std::to_string(firstRow + r) + "c" + std::to_string(c);
                const Rect ink = inkBoxOf(text, textRect(r, c), DT_WORD_ELLIPSIS);
                EXPECT_TRUE(showsText(picture, text, textRect(r, c), DT_WORD_ELLIPSIS, kWhite, ink));
                drawn.push_back(ink);
            }
            EXPECT_TRUE(drawnAt(picture, checkBoxAt(r).left, checkBoxAt(r).top, checked)) << "row offset " << r;
            drawn.push_back(checkBoxAt(r));
        }
        return drawn;
    }
};

TEST_F(PaintTest, BeforeAnyLoadTheDataAreaIsWhiteWithOneLineEachWay) {
    const Image picture = paint();
    ASSERT_EQ(g.m_rcCells, (Rect{169, 46, 600, 400}));
    // One row line across the check-box column, one column line down the
    // first row; no text and no check box.
    EXPECT_TRUE(whiteWithLines(picture, g.m_rcCells, {{68, 169, 190}}, {{189, 46, 69}}));
    EXPECT_FALSE(container.VScroll1().Visible());
    EXPECT_FALSE(container.HScroll1().Visible());
}

TEST_F(PaintTest, NothingFillsTheFramesAndSideColumns) {
    const Image picture = paint();
    EXPECT_TRUE(framed(picture, g.m_rcCorner));
    EXPECT_TRUE(filledWith(picture, Rect{1, 1, 48, 45}, kBack)) << "the corner box is not filled";
    EXPECT_TRUE(filledWith(picture, Rect{190, 0, 600, 46}, kBack)) << "no header cells before a load";
    EXPECT_TRUE(filledWith(picture, Rect{0, 69, 169, 400}, kBack)) << "one side row before a load";
}

TEST_F(PaintTest, ThreeLinesTwoColumnsEndAtTheLastRowAndColumn) {
    load(numberedLines(3, 2));
    const Image picture = paint();
    ASSERT_EQ(g.m_rcCells, (Rect{169, 46, 600, 400}));
    const std::vector<Rect> cells = expectNumberedCells(picture, 0, 3, 2);
    // Lines under rows 0, 1, 2 end before x 400; lines after the check-box
    // column and each data column end before y 115.
    EXPECT_TRUE(whiteWithLines(picture, g.m_rcCells, rowLines(3, 400), columnLines(3, 115), cells));
    EXPECT_EQ(picture.pixel(399, 114), kGridGrey) << "the lines meet in the last corner";
    EXPECT_TRUE(filledWith(picture, Rect{400, 0, 600, 46}, kBack)) << "the band is not framed past the last column";
    EXPECT_TRUE(filledWith(picture, Rect{0, 115, 169, 400}, kBack)) << "side columns stop after the last row";
}

TEST_F(PaintTest, ScrolledToTheLastThreeLines) {
    load(numberedLines(40, 2));
    paint();
    ASSERT_TRUE(container.VScroll1().Visible());
    container.VScroll1().Value(g.m_iRows - 2);
    ASSERT_EQ(g.m_iTopRow, 37);
    const Image picture = host.snapshot();
    ASSERT_EQ(g.m_rcCells, (Rect{169, 46, 582, 400}));
    const std::vector<Rect> cells = expectNumberedCells(picture, 37, 3, 2);
    EXPECT_TRUE(whiteWithLines(picture, g.m_rcCells, rowLines(3, 400), columnLines(3, 115), cells));
    EXPECT_TRUE(filledWith(picture, Rect{0, 115, 169, 400}, kBack));
}

// A line of 30 million fields, or 120 million lines, makes the distance to
// the last column or row overflow 32 bits; the lines still end at the data
// area's edge and never run back over the side columns or the header band.
TEST_F(PaintTest, GridLinesOfAHugeFileEndAtTheDataAreasEdge) {
    struct Case {
        const char* name;
        int32_t rows;
        int32_t cols;
        Point farEnd;  // the last pixel of the line whose end overflowed
    };
    for (const Case c : {Case{"30 million columns", 2, 30'000'000, {599, 68}},
                         Case{"120 million lines", 120'000'000, 2, {189, 399}}}) {
        load(numberedLines(3, 2));
        g.m_iRows = c.rows;
        g.m_iCols = c.cols;
        const Image picture = paint();
        ASSERT_EQ(g.m_rcCells, (Rect{169, 46, 600, 400})) << c.name;
        EXPECT_EQ(picture.pixel(c.farEnd.x, c.farEnd.y), kGridGrey) << c.name << ": the line reaches the edge";
        EXPECT_NE(picture.pixel(100, 68), kGridGrey) << c.name << ": no line over the side columns";
        EXPECT_NE(picture.pixel(189, 20), kGridGrey) << c.name << ": no line over the header band";
    }
}

TEST_F(PaintTest, SixteenRowsShownForFifteenVisible) {
    load(numberedLines(40, 2));
    const Image picture = paint();
    ASSERT_EQ(g.m_iVisibleRows, 15);
    // The sixteenth row starts at y 391 and is cut off at the bottom edge;
    // its check box shows its top four pixel rows.
    const std::vector<Rect> cells = expectNumberedCells(picture, 0, 16, 2);
    EXPECT_TRUE(whiteWithLines(picture, g.m_rcCells, rowLines(16, 400), columnLines(3, 400), cells));
    EXPECT_EQ(picture.pixel(173, 399), kBlack) << "the sixteenth box's border";
}

TEST_F(PaintTest, LongTextEndsInAnEllipsisInsideItsRectangle) {
    load("Extraordinarily long wording that cannot fit\t\r\nx\ty");
    const Image picture = paint();
    const Rect rect = textRect(0, 0);
    // The long cell may draw anywhere in its rectangle and nowhere else; the
    // empty cell beside it draws nothing.
    const std::vector<Rect> drawn = {rect, inkBoxOf("x", textRect(1, 0), DT_WORD_ELLIPSIS),
                                     inkBoxOf("y", textRect(1, 1), DT_WORD_ELLIPSIS), checkBoxAt(0), checkBoxAt(1)};
    EXPECT_TRUE(whiteWithLines(picture, g.m_rcCells, rowLines(2, 400), columnLines(3, 92), drawn));

    // Ink: neither the white cell nor the grey of the lines it crosses.
    auto isInk = [&](int32_t x, int32_t y) {
        const uint32_t p = picture.pixel(x, y);
        return p != kWhite && !(p == kGridGrey && (x == 294 || y == 68));
    };
    Rect ink{rect.right, rect.bottom, rect.left, rect.top};
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x)
            if (isInk(x, y)) ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                                    std::max(ink.bottom, y + 1)};
    ASSERT_LT(ink.left, ink.right) << "the long text draws something";
    EXPECT_LE(ink.left, rect.left + 1) << "left-aligned";
    EXPECT_GT(ink.right, rect.right - 15) << "the text runs on to near the rectangle's end";
    // It ends with dots on the baseline: the ink of its last pixel column lies
    // in the lower half of the text, where a cut letter would reach higher.
    int32_t lastColumnTop = rect.bottom;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        if (isInk(ink.right - 1, y)) lastColumnTop = std::min(lastColumnTop, y);
    EXPECT_GT(lastColumnTop, ink.top + (ink.bottom - ink.top) / 2);
}

TEST_F(PaintTest, TextsTakeTheSurfacesColourAndFont) {
    load("Wide\r\nx");
    const Rect rect{textRect(0, 0).left, textRect(0, 0).top, 294, 68};  // up to the grid lines
    const std::optional<Rect> small = inkBounds(paint(), rect, kWhite);
    ASSERT_TRUE(small.has_value());

    ASSERT_TRUE(container.drawing().setForeColor(RGB(255, 0, 0)));
    FontDesc larger = container.drawing().font();
    larger.size = 12;
    ASSERT_TRUE(container.drawing().setFont(larger));
    const Image picture = paint();
    EXPECT_EQ(g.m_iRowHeight, kRowHeight) << "rows keep their height until the next layout";
    const std::optional<Rect> large = inkBounds(picture, rect, kWhite);
    ASSERT_TRUE(large.has_value());
    EXPECT_GT(large->bottom - large->top, small->bottom - small->top) << "the larger font";
    for (int32_t y = large->top; y < large->bottom; ++y) {
        for (int32_t x = large->left; x < large->right; ++x) {
            const uint32_t p = picture.pixel(x, y);
            if (p == kWhite) continue;
            ASSERT_EQ(p >> 16, 0xFFu) << "red ink over white, at (" << x << ", " << y << ")";
            ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
        }
    }
}

TEST_F(PaintTest, RefreshErasesToTheBackColour) {
    paint();
    container.drawing().setBackColor(RGB(10, 200, 30));
    const Image picture = paint();
    EXPECT_EQ(picture.pixel(20, 20), 0x0AC81E) << "inside the corner box";
    EXPECT_EQ(picture.pixel(300, 10), 0x0AC81E) << "the header band";
    EXPECT_EQ(picture.pixel(300, 200), kWhite) << "the data area is painted over";
}

TEST_F(PaintTest, ResizeLaysOutAndRepaints) {
    load(numberedLines(3, 2));
    paint();
    const int before = paints();
    host.resize(700, 300);
    EXPECT_EQ(paints(), before + 1);
    EXPECT_EQ(g.m_rcCells, (Rect{169, 46, 700, 300}));
    const Image picture = host.snapshot();
    EXPECT_EQ(picture.width(), 700);
    EXPECT_EQ(picture.pixel(650, 250), kWhite) << "the new part of the data area";
}

TEST_F(PaintTest, ShowLaysOutPaintsWithoutErasingThenRunsPendingMessages) {
    load(numberedLines(3, 2));
    paint();
    container.drawing().setBackColor(RGB(10, 200, 30));
    container.drawing().erase();
    container.drawing().setBackColor(kBackColor);
    g.m_rcCells = Rect{};
    bool paintedBeforeMessage = false;
    container.queue().post([&] { paintedBeforeMessage = container.drawing().pixels().pixel(300, 200) == kWhite; });
    const int before = paints();
    container.show();
    EXPECT_TRUE(paintedBeforeMessage) << "pending messages run after the show's paint";
    EXPECT_EQ(paints(), before) << "the show paints directly, not through a repaint";
    EXPECT_EQ(g.m_rcCells, (Rect{169, 46, 600, 400})) << "laid out again";
    EXPECT_EQ(host.snapshot().pixel(20, 20), 0x0AC81E) << "not erased: the corner keeps what was there";
}

}  // namespace
}  // namespace marlwick::test
