/*
 * Checks BitBlt by copying a small known picture and comparing the result as text, one legend
 * character per pixel. Source keeps a 3 x 3 bitmap selected in a memory DC, paint fills it through
 * colorOf, and Canvas::art turns the destination back into characters, where '.' is a pixel no
 * copy reached. The cases cover clipping against both bitmaps and the clip region, overlap within
 * one buffer, and refusal of other raster operations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"

namespace marlwick::test {
namespace {

class Blits : public GdiTest {};

// Serves painting only. 'b' falls to the default, and so would a mistyped character, which would
// show up as blue.
COLORREF colorOf(char c) {
    switch (c) {
        case '#': return RGB(0, 0, 0);
        case 'W': return RGB(255, 255, 255);
        case 'g': return RGB(192, 192, 192);
        case 'G': return RGB(128, 128, 128);
        case 'r': return RGB(255, 0, 0);
        default: return RGB(0, 0, 255);
    }
}

// Paints a picture given as rows of legend characters at (0, 0).
void paint(HDC dc, const std::vector<std::string>& rows) {
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x) {
            HBRUSH brush = CreateSolidBrush(colorOf(rows[y][x]));
            // RECT excludes its right and bottom edges, so this covers exactly one pixel. The
            // coordinates are logical, so a viewport origin shifts the whole picture.
            const RECT r{x, y, x + 1, y + 1};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
}

// A memory DC holding a 3 x 3 bitmap with a different pixel in every place
// but two.
struct Source {
    Source() {
        SelectObject(dc, bitmap);
        paint(dc, {"#Wg", "Grb", "W#r"});
    }
    ~Source() {
        // The DC goes first because GDI does not delete a bitmap that is still selected into a DC.
        DeleteDC(dc);  // releases the bitmap
        DeleteObject(bitmap);
    }
    // Must be declared before bitmap, whose initialiser uses it; members are initialised in
    // declaration order.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
};

struct BlitCase {
    const char* name;
    int32_t x, y, width, height, sourceX, sourceY;
    const char* expected;
};

// A pixel is copied where it lies inside both bitmaps, and clipping one side shifts the other
// equally. With the destination at (-1, -1), the canvas corner receives source pixel (1, 1), 'r'.
// In "far away", 2000000000 + 2147483647 does not fit in 32 bits, so the edges must be computed
// wider.
TEST_F(Blits, CopiesAreClippedAtEveryEdge) {
    const std::vector<BlitCase> cases = {
        {"whole", 1, 1, 3, 3, 0, 0,
         ".....\n"
         ".#Wg.\n"
         ".Grb.\n"
         ".W#r.\n"
         ".....\n"},
        {"off the top left", -1, -1, 3, 3, 0, 0,
         "rb...\n"
         "#r...\n"
         ".....\n"
         ".....\n"
         ".....\n"},
        {"off the bottom right", 3, 3, 3, 3, 0, 0,
         ".....\n"
         ".....\n"
         ".....\n"
         "...#W\n"
         "...Gr\n"},
        {"source starts left of its bitmap", 0, 0, 3, 1, -1, 0,
         ".#W..\n"
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"},
        {"wider and taller than the source", 0, 0, 5, 5, 1, 1,
         "rb...\n"
         "#r...\n"
         ".....\n"
         ".....\n"
         ".....\n"},
        {"source above its bitmap, destination past the bottom", -2, 4, 3, 3, 0, -1,
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"},
        {"corner pixel only", -2, 4, 3, 3, 0, 0,
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"
         "g....\n"},
        {"far away", -2000000000, 2000000000, 2147483647, 2147483647, -2147483647 - 1, 0,
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"},
        {"no size", 1, 1, 0, -3, 0, 0,
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"
         ".....\n"},
    };
    Source source;
    for (const BlitCase& k : cases) {
        Canvas c(5, 5);
        // Success is expected even when clipping or an empty size leaves nothing to copy.
        EXPECT_TRUE(BitBlt(c.dc, k.x, k.y, k.width, k.height, source.dc, k.sourceX, k.sourceY, SRCCOPY)) << k.name;
        EXPECT_EQ(c.art(), k.expected) << k.name;
    }
}

TEST_F(Blits, OverlappingCopyWithinOneBuffer) {
    for (int dir : {1, -1}) {
        Canvas c(4, 4);
        const int32_t from = dir > 0 ? 0 : 1;
        const int32_t to = dir > 0 ? 1 : 0;
        HDC dc = c.dc;
        // A 3 x 3 picture at `from`, copied one pixel down-right (or up-left).
        SetViewportOrgEx(dc, from, from, nullptr);
        paint(dc, {"#Wg", "Grb", "W#r"});
        // BitBlt coordinates pass through the viewport origin too, so it returns to zero before
        // from and to are used as plain pixel positions.
        SetViewportOrgEx(dc, 0, 0, nullptr);
        // The copy must read rows before overwriting them. Going down-right from the top row, row
        // 1 would already hold "G#Wg" when read, and row 2 would end as "WG#W" instead of "WGrb".
        EXPECT_TRUE(BitBlt(dc, to, to, 3, 3, dc, from, from, SRCCOPY));
        const std::string moved = dir > 0 ? "#Wg.\n"
                                            "G#Wg\n"
                                            "WGrb\n"
                                            ".W#r\n"
                                          : "#Wg.\n"
                                            "Grbg\n"
                                            "W#rb\n"
                                            ".W#r\n";
        EXPECT_EQ(c.art(), moved) << dir;
    }
}

TEST_F(Blits, OnlySourceCopyIsSupported) {
    Source source;
    Canvas c(2, 2);
    // A refusal must return FALSE and leave the pixels alone; a white fill would appear as 'W'.
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 2, 2, source.dc, 0, 0, 0x00FF0062 /* WHITENESS */));
    EXPECT_EQ(c.art(), "..\n..\n");
}

TEST_F(Blits, TheDestinationClipLimitsTheCopy) {
    Source source;
    Canvas c(4, 3);
    // Keeps columns 1 and 2 of rows 0 and 1. Clipping hides pixels without moving the picture, so
    // column 1 still shows source column 1.
    IntersectClipRect(c.dc, 1, 0, 3, 2);
    BitBlt(c.dc, 0, 0, 3, 3, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.art(),
              ".Wg.\n"
              ".rb.\n"
              "....\n");
}

}  // namespace
}  // namespace marlwick::test
