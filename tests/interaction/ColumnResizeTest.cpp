// Column widths by the host and by the mouse. The layout is the worked
// example's: header band y 0..45, the first shown column from x 190, columns
// 105 wide, the data area 413 wide with the vertical bar (600 - 169 - 18).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Control.h"
#include "render/GridGeometry.h"
#include "render/Primitives.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class ColumnResizeTest : public PaintFixture {
protected:
    ColumnResizeTest() {
        host.setCursorListener([this](Cursor c) { cursors.push_back(c); });
    }
    GridGeometry geometry() { return TabulonAccess::control(grid).geometry(); }
    // The release alone says where the drag ended.
    void drag(float fromX, float toX, float y = 10) {
        host.mouseDown(kLeftButton, 0, fromX, y);
        host.mouseMove(kLeftButton, 0, (fromX + toX) / 2, y);
        host.mouseUp(kLeftButton, 0, toX, y);
    }
    std::vector<Cursor> cursors;
};

// Scrolled five columns right: the borders are those of the shown columns.
TEST_F(ColumnResizeTest, ADragOnEachBorderOfAScrolledGrid) {
    struct Case {
        float from;
        float to;
        int32_t col;    // whose width changes, -1 for none
        int32_t width;
    };
    const Case cases[] = {
        {295, 345, 5, 155}, {292, 302, 5, 115}, {297.4f, 277, 5, 85}, {400, 380, 6, 85}, {505, 515, 7, 115},
        {291, 341, -1, 0},  // just outside the border
        {298, 348, -1, 0},
        {295, -400, 5, 21},   // at least the check-box column's width
        {295, 5000, 5, 413},  // at most the data area's
        {190, 240, -1, 0},    // the first shown column's left edge is no border of it
    };
    grid.AllowColumnResize(true);
    for (const Case& c : cases) {
        load(numberedLines(30, 40));  // a new file: every width back to 105
        container.HScroll1().Value(5);
        ASSERT_EQ(g.m_iLeftCol, 5);
        drag(c.from, c.to);
        for (int32_t col = 0; col < 40; ++col)
            EXPECT_EQ(grid.ColumnWidth(col), col == c.col ? c.width : kColWidth)
                << "drag " << c.from << " to " << c.to << ", column " << col;
    }
}

TEST_F(ColumnResizeTest, AWidenedColumnMovesTheColumnsAfterItInThePicture) {
    grid.AllowColumnResize(true);
    load(numberedLines(5, 6));
    drag(295, 345, 35);  // on the mapping strip: the border wins, no list opens
    EXPECT_FALSE(host.window("List1").visible);
    const Image picture = host.snapshot();
    // Column 0 is x 190..344, its grid line at 344; column 1 from 345.
    EXPECT_EQ(picture.pixel(344, 100), kGridGrey);
    EXPECT_EQ(picture.pixel(294, 100), kWhite);
    EXPECT_TRUE(framed(picture, Rect{345, 0, 450, 46}));
    EXPECT_TRUE(showsText(picture, "r1c1", geometry().cellText(1, 1), DT_WORD_ELLIPSIS, kWhite,
                          Rect{346, 70, 448, 91}));
    const GridHit hit = geometry().hit(Point{344, 100});
    EXPECT_EQ(hit, (GridHit{GridPart::Cell, 2, 0}));
    EXPECT_EQ(geometry().hit(Point{345, 100}), (GridHit{GridPart::Cell, 2, 1}));
}

TEST_F(ColumnResizeTest, TheCursorFollowsTheBordersAndTheDrag) {
    grid.AllowColumnResize(true);
    load(numberedLines(5, 6));
    host.mouseMove(0, 0, 250, 10);
    host.mouseMove(0, 0, 293, 10);
    host.mouseMove(0, 0, 296, 40);
    host.mouseMove(0, 0, 296, 60);  // below the header band
    EXPECT_EQ(cursors, (std::vector<Cursor>{Cursor::SizeColumn, Cursor::Arrow}));
    host.press(295, 10);
    EXPECT_TRUE(g.m_colWidths.empty()) << "a press on a border that does not move sets no width";
    host.mouseDown(kLeftButton, 0, 295, 10);
    host.mouseMove(kLeftButton, 0, 200, 300);  // far from any border, still dragging
    EXPECT_EQ(host.cursor(), Cursor::SizeColumn);
    host.mouseUp(kLeftButton, 0, 200, 300);
    EXPECT_EQ(host.cursor(), Cursor::Arrow);
    host.mouseMove(0, 0, 295, 10);
    grid.AllowColumnResize(false);
    EXPECT_EQ(host.cursor(), Cursor::Arrow) << "switched off: the arrow again";
}

TEST_F(ColumnResizeTest, ADoubleClickFitsTheWidestShownText) {
    grid.AllowColumnResize(true);
    grid.HasHeaders(true);
    load("Id\tName\r\n1\tAnne Marie Featherstonehaugh-Smythe\r\n2\tBo\r\n");
    HDC dc = container.hDC();
    const int32_t widest = gridTextWidth(dc, "Anne Marie Featherstonehaugh-Smythe");
    ASSERT_GT(widest, kColWidth);
    EXPECT_TRUE(grid.HitTest(300, 50).clipped);
    host.doubleClick(400, 10);  // column 1's border
    EXPECT_EQ(grid.ColumnWidth(1), widest + 5) << "the text, its margins and the grid line";
    EXPECT_FALSE(grid.HitTest(300, 50).clipped);
    host.doubleClick(295, 10);  // column 0: the mapping "(Ignore)" is its widest text
    EXPECT_EQ(grid.ColumnWidth(0), gridTextWidth(dc, "(Ignore)") + 15 + 4);
}

TEST_F(ColumnResizeTest, TheHostsWidths) {
    load(numberedLines(5, 3));
    EXPECT_FALSE(g.m_bHScroll != 0);
    const int before = paints();
    grid.ColumnWidth(0, 400);  // wider than the room left: the bar comes
    EXPECT_EQ(paints(), before) << "laid out, shown at the next paint";
    EXPECT_TRUE(g.m_bHScroll != 0);
    EXPECT_EQ(grid.ColumnWidth(0), 400);
    const Image picture = paint();
    EXPECT_EQ(picture.pixel(590, 5), kFrameGrey) << "column 1's header from x 590";
    EXPECT_NE(picture.pixel(295, 5), kFrameGrey);
    grid.ColumnWidth(1, 100000);
    EXPECT_EQ(grid.ColumnWidth(1), 32767);
    grid.ColumnWidth(0, 0);
    grid.ColumnWidth(1, -1);
    EXPECT_EQ(grid.ColumnWidth(0), kColWidth);
    EXPECT_EQ(grid.ColumnWidth(1), kColWidth);
    EXPECT_FALSE(g.m_bHScroll != 0) << "every column uniform again";
    grid.ColumnWidth(3, 50);
    grid.ColumnWidth(-1, 50);
    EXPECT_EQ(grid.ColumnWidth(3), 0) << "no such column";
    EXPECT_EQ(grid.ColumnWidth(-1), 0);
    grid.ColumnWidth(2, 50);
    load(numberedLines(5, 3));
    EXPECT_EQ(grid.ColumnWidth(2), kColWidth) << "a new file, uniform widths";
}

// The two ways of placing columns agree: widths set to the uniform width
// draw, hit and scroll exactly as no width set, scrolled or not, on
// surfaces that cut a column off or fit them exactly.
TEST_F(ColumnResizeTest, SetWidthsOfTheUniformWidthChangeNoPixel) {
    struct Case {
        int32_t width, height, leftCol;
    };
    for (const Case c : {Case{600, 400, 0}, Case{600, 400, 7}, Case{505, 300, 3}, Case{190 + 3 * 105 + 18, 200, 39}}) {
        host.resize(c.width, c.height);
        load(numberedLines(30, 40));
        container.HScroll1().Value(c.leftCol);
        const Image uniform = paint();
        const int32_t pageBefore = container.HScroll1().LargeChange();
        for (int32_t col = 0; col < 40; col += 3) g.m_colWidths.set(col, kColWidth);
        TabulonAccess::control(grid).LayoutRectangles();
        const Image set = paint();
        ASSERT_FALSE(g.m_colWidths.empty());
        EXPECT_EQ(set.pixels(), uniform.pixels()) << c.width << " x " << c.height << " from column " << c.leftCol;
        EXPECT_EQ(container.HScroll1().LargeChange(), pageBefore);
        for (int32_t x = 160; x < c.width; x += 7) {
            g.m_colWidths.clear();
            const GridHit plain = geometry().hit(Point{x, 60});
            for (int32_t col = 0; col < 40; col += 3) g.m_colWidths.set(col, kColWidth);
            EXPECT_EQ(geometry().hit(Point{x, 60}), plain) << "x " << x;
        }
    }
}

// Off (the default), the borders are no different from the rest of the header.
TEST_F(ColumnResizeTest, OffNothingMovesAndNoCursorIsAsked) {
    load(numberedLines(5, 6));
    host.mouseMove(0, 0, 295, 10);
    drag(295, 345);
    host.doubleClick(295, 10);
    EXPECT_TRUE(cursors.empty());
    EXPECT_EQ(grid.ColumnWidth(0), kColWidth);
}

TEST_F(ColumnResizeTest, AHundredThousandColumnsWithOneResizedToTheFarEnd) {
    load(numberedLines(2, 100000));
    grid.ColumnWidth(50000, 300);
    ScrollBar& bar = container.HScroll1();
    paint();
    EXPECT_EQ(bar.Max(), 100000);
    bar.Value(49999);
    const GridGeometry geo = geometry();
    EXPECT_EQ(geo.cellFrame(0, 50000), (Rect{295, 46, 595, 69}));
    EXPECT_EQ(geo.hit(Point{594, 50}), (GridHit{GridPart::Cell, 0, 50000}));
    bar.Value(99999);
    EXPECT_EQ(geometry().hit(Point{200, 50}), (GridHit{GridPart::Cell, 0, 99999}));
    EXPECT_TRUE(showsText(host.snapshot(), "r0c99999", geometry().cellText(0, 99999), DT_WORD_ELLIPSIS, kWhite,
                          Rect{191, 47, 294, 68}));
}

}  // namespace
}  // namespace marlwick::test
