#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"
#include "support/FaultWatch.h"

namespace marlwick::test {
namespace {

// GdiTest compares the counts in TearDown, after the test body has returned, so a Canvas local has
// deleted its DC by then.
class Handles : public GdiTest {};

TEST_F(Handles, StockObjectsExistAndCannotBeDeleted) {
    for (int32_t id : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                       NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        const HGDIOBJ h = GetStockObject(id);
        ASSERT_TRUE(h) << id;
        EXPECT_TRUE(DeleteObject(h)) << "deleting a stock object succeeds and does nothing";
        EXPECT_EQ(GetStockObject(id), h);
    }
    // A number with no stock object behind it gives a null handle: 9 is a gap between the pens and
    // the fonts, the others lie outside the range.
    EXPECT_FALSE(GetStockObject(9));
    EXPECT_FALSE(GetStockObject(-1));
    EXPECT_FALSE(GetStockObject(1000));
}

TEST_F(Handles, SelectObjectReturnsThePreviousObjectOfItsKind) {
    Canvas c(2, 2);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const HGDIOBJ firstPen = SelectObject(c.dc, red);
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN));
    // Pens and brushes sit in separate slots, so selecting blue hands back the white brush and not
    // the red pen chosen just before.
    EXPECT_EQ(SelectObject(c.dc, blue), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc, GetStockObject(WHITE_PEN)), HGDIOBJ(red));
    EXPECT_EQ(SelectObject(c.dc, firstPen), GetStockObject(WHITE_PEN));
    EXPECT_EQ(SelectObject(c.dc, GetStockObject(WHITE_BRUSH)), HGDIOBJ(blue));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(Handles, BadHandlesFailWithTheCallsFailureValue) {
    Canvas c(3, 3);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_TRUE(DeleteObject(pen));
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(gone));
    const HDC madeUp(uint64_t{0x0000000705000001});
    const RECT r{0, 0, 3, 3};

    // Four ways to be wrong: null, a DC already deleted, a value no create call returned, and a
    // pen's value wrapped in the DC type.
    for (HDC bad : {HDC{}, gone, madeUp, HDC(pen.value)}) {
        EXPECT_FALSE(Rectangle(bad, 0, 0, 2, 2));
        EXPECT_EQ(FrameRect(bad, &r, HBRUSH(GetStockObject(WHITE_BRUSH))), 0);
        EXPECT_FALSE(MoveToEx(bad, 0, 0, nullptr));
        EXPECT_FALSE(LineTo(bad, 1, 1));
        EXPECT_FALSE(DrawEdge(bad, const_cast<RECT*>(&r), BDR_RAISEDINNER, BF_RECT));
        EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, c.dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(c.dc, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
        EXPECT_FALSE(SelectObject(bad, GetStockObject(BLACK_PEN)));
        EXPECT_FALSE(DeleteDC(bad));
        // Null is kept out of this check because CreateCompatibleDC accepts it, and the DC it made
        // would stay alive and fail the leak check.
        if (bad) {
            EXPECT_FALSE(CreateCompatibleDC(bad)) << "a null DC stands for the screen";
        }
        EXPECT_FALSE(CreateCompatibleBitmap(bad, 1, 1));
        // Colour calls report failure with CLR_INVALID, since 0 is a valid colour, black.
        EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
        EXPECT_EQ(SaveDC(bad), 0);
        TEXTMETRICA tm;
        EXPECT_FALSE(GetTextMetricsA(bad, &tm));
        RECT textRect{0, 0, 3, 3};
        EXPECT_EQ(DrawTextA(bad, "x", 1, &textRect, 0), 0);
    }
    // A stale pen, a DC passed as an object, a brush where a pen would be fine
    // but the handle is a DC's: all refused, nothing changed.
    EXPECT_FALSE(SelectObject(c.dc, pen));
    EXPECT_FALSE(SelectObject(c.dc, HGDIOBJ(c.dc.value)));
    EXPECT_FALSE(DeleteObject(pen)) << "deleting twice";
    EXPECT_FALSE(DeleteObject(HGDIOBJ(c.dc.value)));
    EXPECT_EQ(FrameRect(c.dc, &r, HBRUSH(pen.value)), 0);
    EXPECT_EQ(c.art(), "...\n...\n...\n");
}

TEST_F(Handles, AnObjectSelectedIntoADcCannotBeDeleted) {
    const int64_t pens = gdiLiveCounts().pens;
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(gdiLiveCounts().pens, pens + 1) << "still alive, and counted";
    MoveToEx(dc, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(dc, 1, 0)) << "and still usable";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));

    // Deleting the DC releases what is still selected into it.
    HBRUSH brush = CreateSolidBrush(0);
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Handles, ABitmapGoesIntoOneMemoryDcAtATime) {
    Canvas window(2, 2);
    HDC a = CreateCompatibleDC(window.dc);
    HDC b = CreateCompatibleDC(window.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(window.dc, 2, 2);
    EXPECT_FALSE(SelectObject(window.dc, bitmap)) << "a window DC takes no bitmap";
    const HGDIOBJ defaultBitmap = SelectObject(a, bitmap);
    ASSERT_TRUE(defaultBitmap) << "a memory DC starts with a default bitmap";
    EXPECT_FALSE(SelectObject(b, bitmap));
    EXPECT_EQ(SelectObject(a, defaultBitmap), HGDIOBJ(bitmap));
    EXPECT_TRUE(SelectObject(b, bitmap)) << "free again once released";
    // At this point a holds the default bitmap again, so this puts it in two DCs at once; it also
    // frees bitmap for the delete below.
    EXPECT_TRUE(SelectObject(b, defaultBitmap)) << "the default bitmap may be in many DCs";
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteDC(b));
}

TEST_F(Handles, SavedStatesHoldTheirObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(SaveDC(dc), 1);
    // The current state has the old pen again, so only the first saved state still holds pen.
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(pen)) << "the saved state still holds the pen";
    EXPECT_EQ(SaveDC(dc), 2);
    // Going back to level 1 drops level 2 with it and makes pen current again, so pen must be
    // selected out once more before it can be deleted.
    EXPECT_TRUE(RestoreDC(dc, 1)) << "back to the first saved state";
    EXPECT_FALSE(RestoreDC(dc, 1)) << "which is gone now";
    EXPECT_EQ(SelectObject(dc, old), HGDIOBJ(pen));
    EXPECT_TRUE(DeleteObject(pen));
    // The stack is empty, so numbering starts at 1 again; -1 then means the latest saved state.
    EXPECT_EQ(SaveDC(dc), 1);
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(Handles, LiveCountsFollowEveryKind) {
    const GdiLiveCounts before = gdiLiveCounts();
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    HFONT font = CreateFontIndirect(ambientFont());
    ASSERT_TRUE(pen && brush && dc && bitmap && font);
    GdiLiveCounts expected = before;
    expected.pens += 1;
    expected.brushes += 1;
    expected.dcs += 1;
    // One bitmap only: the default bitmap that came with the memory DC is not counted.
    expected.bitmaps += 1;
    expected.fonts += 1;
    EXPECT_EQ(gdiLiveCounts(), expected);
    for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(bitmap), HGDIOBJ(font)}) EXPECT_TRUE(DeleteObject(h));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(gdiLiveCounts(), before);
}

TEST_F(Handles, CreationRefusesBadArguments) {
    EXPECT_FALSE(CreatePen(PS_SOLID, -1, 0));
    EXPECT_FALSE(CreatePen(1 /* PS_DASH */, 1, 0));
    EXPECT_FALSE(CreateCompatibleBitmap(nullptr, 1, 1));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(CreateCompatibleBitmap(dc, 0, 5));
    EXPECT_FALSE(CreateCompatibleBitmap(dc, 5, -1));
    {
        const ExpectFaults tooLarge{"pixel buffer size"};
        EXPECT_FALSE(CreateCompatibleBitmap(dc, 100000, 100000));
    }
    EXPECT_FALSE(CreateBufferDC(nullptr));
    DeleteDC(dc);
}

}  // namespace
}  // namespace marlwick::test
