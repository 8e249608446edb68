#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"

namespace marlwick::test {
namespace {

class Shapes : public GdiTest {};

TEST_F(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c(7, 6);
    // The default pen is black and the default brush white.
    EXPECT_TRUE(Rectangle(c.dc, 1, 1, 6, 5));
    EXPECT_EQ(c.art(),
              ".......\n"
              ".#####.\n"
              ".#WWW#.\n"
              ".#WWW#.\n"
              ".#####.\n"
              ".......\n");
}

TEST_F(Shapes, RectangleCornersAreOrderedFirst) {
    Canvas a(5, 5), b(5, 5);
    Rectangle(a.dc, 1, 1, 4, 4);
    Rectangle(b.dc, 4, 4, 1, 1);
    EXPECT_EQ(a.art(), b.art());
}

TEST_F(Shapes, RectangleWithTheNullPenFillsOnePixelLess) {
    Canvas c(5, 5);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(LTGRAY_BRUSH));
    // With a pen the shape would span columns and rows 1 to 3; without one the fill stops at 2, so
    // the last column and row stay background.
    Rectangle(c.dc, 1, 1, 4, 4);
    EXPECT_EQ(c.art(),
              ".....\n"
              ".gg..\n"
              ".gg..\n"
              ".....\n"
              ".....\n");
}

TEST_F(Shapes, RectangleWithTheNullBrushDrawsOnlyTheOutline) {
    Canvas c(5, 4);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 0, 0, 5, 4);
    EXPECT_EQ(c.art(),
              "#####\n"
              "#...#\n"
              "#...#\n"
              "#####\n");
}

TEST_F(Shapes, ScrollCornerRecipeGivesAGreyBoxWithoutADarkOutline) {
    // Rectangle with the light grey brush, then FrameRect with the same brush.
    Canvas c(5, 4);
    HGDIOBJ old = SelectObject(c.dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(c.dc, 1, 0, 5, 4);
    // The same corners as the Rectangle call, so the frame lands exactly on the black outline and
    // paints it grey.
    const RECT r{1, 0, 5, 4};
    EXPECT_NE(FrameRect(c.dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH))), 0);
    SelectObject(c.dc, old);
    EXPECT_EQ(c.art(),
              ".gggg\n"
              ".gggg\n"
              ".gggg\n"
              ".gggg\n");
}

TEST_F(Shapes, FrameRectPaintsOnePixelInsideTheRectangle) {
    Canvas c(6, 5);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT r{1, 1, 5, 4};
    EXPECT_NE(FrameRect(c.dc, &r, red), 0);
    EXPECT_EQ(c.art(),
              "......\n"
              ".rrrr.\n"
              ".r..r.\n"
              ".rrrr.\n"
              "......\n");
    // An empty or inverted rectangle paints nothing.
    const RECT empty{3, 3, 3, 4}, inverted{4, 3, 2, 4};
    Canvas d(6, 5);
    FrameRect(d.dc, &empty, red);
    // Unlike Rectangle, FrameRect does not put swapped edges in order: left 4 with right 2 counts
    // as empty.
    FrameRect(d.dc, &inverted, red);
    EXPECT_EQ(d.art(), std::string(5, '.') + ".\n" + std::string(5, '.') + ".\n" + std::string(5, '.') + ".\n" +
                           std::string(5, '.') + ".\n" + std::string(5, '.') + ".\n");
    EXPECT_TRUE(DeleteObject(red));
}

// Every other pixel of the ring inverted (x + y even), so a second call
// takes it away; a one-pixel-high rectangle is one row, and the clip holds.
TEST_F(Shapes, FocusRectInvertsEveryOtherPixelOfItsRing) {
    Canvas c(8, 6);
    const RECT ring{1, 1, 7, 5};
    FillRect(c.dc, &ring, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawFocusRect(c.dc, &ring));
    EXPECT_EQ(c.art(),
              "........\n"
              ".#W#W#W.\n"
              ".WWWWW#.\n"
              ".#WWWWW.\n"
              ".W#W#W#.\n"
              "........\n");
    EXPECT_TRUE(DrawFocusRect(c.dc, &ring));
    EXPECT_EQ(c.art(),
              "........\n"
              ".WWWWWW.\n"
              ".WWWWWW.\n"
              ".WWWWWW.\n"
              ".WWWWWW.\n"
              "........\n");
    Canvas line(5, 1);
    const RECT row{0, 0, 5, 1};
    FillRect(line.dc, &row, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawFocusRect(line.dc, &row);
    EXPECT_EQ(line.art(), "#W#W#\n") << "a one-pixel-high ring is one row";
    IntersectClipRect(line.dc, 0, 0, 2, 1);
    DrawFocusRect(line.dc, &row);
    EXPECT_EQ(line.art(), "WW#W#\n") << "only inside the clip";
}

TEST_F(Shapes, LineToDoesNotPaintItsEndPoint) {
    Canvas c(6, 6);
    // Starts at (-1, -1) so that reading (0, 0) afterwards proves the call wrote the old position.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(c.dc, 1, 1, &previous));
    EXPECT_EQ(previous, (POINT{0, 0}));
    // Each line leaves out its end corner and the next one paints it as its start, which is how
    // the box closes.
    LineTo(c.dc, 5, 1);  // right
    LineTo(c.dc, 5, 5);  // down
    LineTo(c.dc, 1, 5);  // left
    LineTo(c.dc, 1, 1);  // up, back to the start, which the first line painted
    EXPECT_EQ(c.art(),
              "......\n"
              ".#####\n"
              ".#...#\n"
              ".#...#\n"
              ".#...#\n"
              ".#####\n");
    MoveToEx(c.dc, 0, 0, &previous);
    EXPECT_EQ(previous, (POINT{1, 1})) << "LineTo moves the current position";
}

TEST_F(Shapes, GridLineRecipe) {
    // A grey pen of width 0 is one pixel wide; a line one pixel long is its
    // start point alone; a line to itself paints nothing.
    Canvas c(5, 3);
    HPEN grey = CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
    HGDIOBJ old = SelectObject(c.dc, grey);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 5, 0);
    MoveToEx(c.dc, 2, 2, nullptr);
    LineTo(c.dc, 3, 2);
    MoveToEx(c.dc, 4, 2, nullptr);
    LineTo(c.dc, 4, 2);
    EXPECT_EQ(SelectObject(c.dc, old), HGDIOBJ(grey));
    EXPECT_TRUE(DeleteObject(grey));
    EXPECT_EQ(c.art(),
              "ggggg\n"
              ".....\n"
              "..g..\n");
}

TEST_F(Shapes, DiagonalLinesStepOnePixelAlongTheirLongerAxis) {
    Canvas c(6, 4);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 3);
    MoveToEx(c.dc, 5, 0, nullptr);
    // Four steps in x for two in y: the pixels are (5, 0), (4, 1), (3, 1) and (2, 2), so a y
    // halfway between two rows goes to the one nearer the end. (2, 2) is shared with the first
    // line, and the end (1, 2) stays unpainted.
    LineTo(c.dc, 1, 2);
    EXPECT_EQ(c.art(),
              "#....#\n"
              ".#.##.\n"
              "..#...\n"
              "......\n");
}

TEST_F(Shapes, ThickPensAreCentredOnTheLine) {
    Canvas c(6, 5);
    HPEN thick = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, thick);
    MoveToEx(c.dc, 1, 2, nullptr);
    // The line visits x 1, 2 and 3, and each spreads one pixel to either side: columns 0 to 4,
    // rows 1 to 3.
    LineTo(c.dc, 4, 2);
    SelectObject(c.dc, old);
    DeleteObject(thick);
    EXPECT_EQ(c.art(),
              "......\n"
              "#####.\n"
              "#####.\n"
              "#####.\n"
              "......\n");
}

TEST_F(Shapes, DrawingStaysInsideTheBufferWhateverTheCoordinates) {
    Canvas c(4, 3);
    // Left to right is 4,294,967,295 pixels, which a 32-bit int cannot hold, so a width worked out
    // in that type would overflow.
    EXPECT_TRUE(Rectangle(c.dc, -2147483647 - 1, -5, 2147483647, 2));
    MoveToEx(c.dc, -2147483647 - 1, 2, nullptr);
    EXPECT_TRUE(LineTo(c.dc, 2147483647, 2));
    // Only (0, 0) shows this line: (1, 1) and (2, 2) fall on rows that are black already, and (3,
    // 3) is below the buffer.
    MoveToEx(c.dc, -2000000000, -2000000000, nullptr);
    EXPECT_TRUE(LineTo(c.dc, 2000000000, 2000000000));  // through (0,0) .. (3,3)
    // Interior on row 0, the bottom edge on row 1, the long line on row 2, the
    // diagonal at (0, 0).
    EXPECT_EQ(c.art(),
              "#WWW\n"
              "####\n"
              "####\n");
}

TEST_F(Shapes, FillRectCoversTheHalfOpenRectangle) {
    Canvas c(4, 3);
    const RECT r{1, 1, 3, 3};
    EXPECT_NE(FillRect(c.dc, &r, HBRUSH(GetStockObject(GRAY_BRUSH))), 0);
    EXPECT_EQ(c.art(),
              "....\n"
              ".GG.\n"
              ".GG.\n");
}

TEST_F(Shapes, PtInRectExcludesRightAndBottom) {
    const RECT r{1, 2, 4, 5};
    struct Case {
        POINT p;
        BOOL inside;
    };
    // The first and last points inside, then one point just past each edge: right, bottom, left,
    // top.
    for (const Case& k : {Case{{1, 2}, TRUE}, Case{{3, 4}, TRUE}, Case{{4, 4}, FALSE}, Case{{3, 5}, FALSE},
                          Case{{0, 3}, FALSE}, Case{{2, 1}, FALSE}})
        EXPECT_EQ(PtInRect(&r, k.p), k.inside) << k.p.x << "," << k.p.y;
    EXPECT_EQ(PtInRect(nullptr, {1, 2}), FALSE);
    // With its corners put in order this rectangle would contain (2, 3); PtInRect takes it as
    // given and finds nothing inside.
    const RECT inverted{4, 5, 1, 2};
    EXPECT_EQ(PtInRect(&inverted, {2, 3}), FALSE);
}

TEST_F(Shapes, ClipOnlyNarrowsAndSaveDcRestoresIt) {
    Canvas c(5, 3);
    {
        DcStateGuard guard(c.dc);
        EXPECT_EQ(IntersectClipRect(c.dc, 1, 0, 4, 3), SIMPLEREGION);
        // The clip is now the overlap of both calls, columns 1 to 3 and rows 1 to 2, though the
        // fill below asks for the whole canvas.
        EXPECT_EQ(IntersectClipRect(c.dc, 0, 1, 5, 3), SIMPLEREGION);  // cannot widen back to x 0
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        const RECT all{0, 0, 5, 3};
        FillRect(c.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    // The guard restored the whole clip.
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 5, 0);
    EXPECT_EQ(c.art(),
              "#####\n"
              ".###.\n"
              ".###.\n");
    EXPECT_EQ(IntersectClipRect(c.dc, 3, 3, 2, 2), NULLREGION);
}

TEST_F(Shapes, ViewportOriginAndWindowOriginShiftDrawing) {
    auto pixels = std::make_shared<PixelBuffer>(6, 4, kBackground);
    // A child window at (2, 1) of 3 x 2 pixels in its parent's buffer.
    HDC dc = CreateBufferDC(pixels, {2, 1}, Rect{2, 1, 5, 3});
    const RECT r{0, 0, 10, 10};
    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
    POINT old{};
    // The viewport origin adds to the window's: (0, 0) now lands on (2 + 1, 1 + 1) = (3, 2). The
    // old value reads (0, 0), so the window offset is not part of it.
    SetViewportOrgEx(dc, 1, 1, &old);
    EXPECT_EQ(old, (POINT{0, 0}));
    const RECT dot{0, 0, 1, 1};
    FillRect(dc, &dot, HBRUSH(GetStockObject(BLACK_BRUSH)));
    DeleteDC(dc);
    EXPECT_EQ(art(*pixels),
              "......\n"
              "..WWW.\n"
              "..W#W.\n"
              "......\n");
}

TEST_F(Shapes, AWindowDcFollowsItsBufferWhenTheBufferIsResized) {
    auto pixels = std::make_shared<PixelBuffer>(2, 2, kBackground);
    HDC dc = CreateBufferDC(pixels);
    // The DC shares the buffer and must go by its present size at each draw; a size kept from
    // creation would be wrong after reset.
    pixels->reset(4, 2, kBackground);
    const RECT r{1, 0, 4, 1};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    pixels->reset(1, 1, kBackground);
    EXPECT_NE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))), 0) << "nothing of it lands in 1 x 1";
    EXPECT_EQ(art(*pixels), ".\n");
    // Resetting fills with background again, so the final picture holds the last fill alone.
    pixels->reset(4, 2, kBackground);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    DeleteDC(dc);
    EXPECT_EQ(art(*pixels),
              ".###\n"
              "....\n");
}

}  // namespace
}  // namespace marlwick::test
