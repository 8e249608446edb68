#pragma once
// The drawing calls: a small GDI on pixel buffers, with the operating system's
// well-known semantics where the control relies on them.
//
// - Rectangles are half-open: right and bottom are outside.
// - Every call checks its handles: a null, stale (deleted), made-up or
//   wrong-kind handle makes it fail with its failure value (FALSE, 0, a null
//   handle or CLR_INVALID). No call throws or crashes.
// - Pens, brushes, bitmaps, fonts and DCs are counted while alive, so a test
//   can prove that a drawing step released what it created.
// - All calls are serialised by one lock; a DC is meant for one thread.
//
// A DC draws either into a window's pixel buffer (CreateBufferDC, for the
// container) or into the bitmap selected into it (CreateCompatibleDC). Its
// state (pen, brush, font, text colour, current position, viewport origin,
// clip) is a stack: SaveDC pushes it, RestoreDC pops back, and DcStateGuard
// does both around a scope. The clip only narrows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/raster/PixelBuffer.h"
#include "platform/text/FontDesc.h"
#include "platform/text/TextMetrics.h"
#include "support/Utf8.h"

namespace marlwick {

// --- Objects ----------------------------------------------------------------

// WHITE_BRUSH, LTGRAY_BRUSH (192), GRAY_BRUSH (128), DKGRAY_BRUSH (64),
// BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, and SYSTEM_FONT and
// DEFAULT_GUI_FONT (both the ambient font). Stock objects live for ever:
// deleting one succeeds and does nothing.
HGDIOBJ GetStockObject(int32_t object);

// PS_SOLID, PS_INSIDEFRAME (drawn as solid) or PS_NULL; width 0 is one pixel.
// Other styles and negative widths fail.
HPEN CreatePen(int32_t style, int32_t width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// A 32-bit bitmap of the given size, black; fails for sizes below 1 or beyond
// PixelBuffer's limits.
HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
// Fails when no face can be found for the font or its size is out of range.
HFONT CreateFontIndirect(const FontDesc& font);

// Selects a pen, brush, font or bitmap into a DC and returns the one it
// replaces, or a null handle on failure. A bitmap goes only into a memory DC,
// and into one DC at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for an object still selected into a DC (it stays alive and counted).
BOOL DeleteObject(HGDIOBJ object);

struct GdiLiveCounts {
    int64_t pens = 0;
    int64_t brushes = 0;
    int64_t bitmaps = 0;
    int64_t fonts = 0;
    int64_t dcs = 0;
    friend bool operator==(const GdiLiveCounts&, const GdiLiveCounts&) = default;
};
// Objects created and not yet deleted; stock objects are not counted.
GdiLiveCounts gdiLiveCounts();

// A copy of a bitmap's pixels.
std::optional<PixelBuffer> bitmapPixels(HBITMAP bitmap);

// --- Device contexts --------------------------------------------------------

// A memory DC holding a 1 x 1 black stock bitmap until another is selected.
// `dc` may be null; otherwise it must be a valid DC.
HDC CreateCompatibleDC(HDC dc);
// A window's DC onto `target`: logical (0, 0) is `origin` in the buffer, and
// drawing stays inside `clip` (buffer coordinates; the whole buffer when
// absent), whatever size the buffer has when the drawing happens.
HDC CreateBufferDC(std::shared_ptr<PixelBuffer> target, Point origin = {}, std::optional<Rect> clip = {});
// Selected objects are released from the DC; the DC's handle becomes stale.
BOOL DeleteDC(HDC dc);

// Pushes the DC's state; returns the new depth (1 for the first), 0 on failure.
int32_t SaveDC(HDC dc);
// Pops back to depth `saved` (that state is restored and removed), or with a
// negative value that many states back from the top.
BOOL RestoreDC(HDC dc, int32_t saved);
// Narrows the clip to a logical rectangle; NULLREGION, SIMPLEREGION or RGN_ERROR.
int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// Return the previous colour, or CLR_INVALID for a bad DC.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);

// Saves a DC's state for a scope and restores it at the scope's end.
class DcStateGuard {
public:
    explicit DcStateGuard(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}
    ~DcStateGuard() {
        if (m_level > 0) RestoreDC(m_dc, m_level);
    }
    DcStateGuard(const DcStateGuard&) = delete;
    DcStateGuard& operator=(const DcStateGuard&) = delete;

private:
    HDC m_dc;
    int32_t m_level;
};

// --- Drawing ----------------------------------------------------------------

// Outline with the pen on the rectangle's outermost pixels (right and bottom
// exclusive), interior with the brush. The corners are put in order first, so
// a rectangle given right to left or bottom to top is drawn all the same. With
// the null pen the filled area is one pixel smaller in width and height.
BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A one-pixel frame just inside the rectangle, painted with the brush; an
// empty rectangle paints nothing. Nonzero on success.
int32_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// The rectangle filled with the brush; an empty rectangle paints nothing.
int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// The keyboard focus's dotted frame: every other pixel of the rectangle's
// outermost ring (those whose x + y is even) inverted, so drawing it twice
// leaves the pixels as they were. An empty rectangle paints nothing.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// A line with the pen from the current position up to, not including, (x, y),
// which becomes the current position.
BOOL LineTo(HDC dc, int32_t x, int32_t y);

// Edges of one pixel per border, outer border on the rectangle's outermost
// pixels and inner border one pixel inside it (or outermost when there is no
// outer border). The top and left sides end one pixel before the far corner,
// which the bottom and right sides paint. Colours: raised outer = 3D light /
// 3D dark shadow, sunken outer = button shadow / button highlight, raised inner
// = button highlight / button shadow, sunken inner = 3D dark shadow / 3D light
// (top-left / bottom-right). With BF_MONO or BF_FLAT every border is one flat
// colour, the button shadow: the cell frame's two calls, inner border
// top-left then outer border bottom-right, together give a one-pixel grey
// outline on all four sides of the rectangle. BF_MIDDLE fills the rest with
// the button face; BF_ADJUST shrinks `rect` by the borders drawn. Bits above
// the known flags are ignored (a 16-bit value sign-extended to 32 bits).
BOOL DrawEdge(HDC dc, RECT* rect, uint32_t edge, uint32_t flags);

// SRCCOPY only. The copy is clipped on both sides: to the destination's clip
// and to the source's pixels, at every edge and for negative positions; the
// source and destination may overlap.
BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, uint32_t rop);

// CLR_INVALID outside the clip.
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);

// left <= x < right and top <= y < bottom.
BOOL PtInRect(const RECT* rect, POINT point);

// --- Images -----------------------------------------------------------------

// The instance handle of this library, whose bitmap resources LoadImageA reads.
HINSTANCE libraryInstance();
// IMAGE_BITMAP by the name "#<id>" from the library's resources (101, 102,
// 103, 30000), or with LR_LOADFROMFILE from a .bmp file named by `name`.
// A nonzero width or height scales the image to it; LR_DEFAULTCOLOR,
// LR_DEFAULTSIZE and LR_CREATEDIBSECTION change nothing; other flags fail.
HANDLE LoadImageA(HINSTANCE instance, const char* name, uint32_t type, int32_t width, int32_t height, uint32_t flags);

// --- Text -------------------------------------------------------------------

// The metrics of the font selected into the DC.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// `count` bytes of UTF-8 text, or up to a NUL when -1; any other negative
// count fails, since it can only be a length that wrapped on its way here and
// reading up to a NUL would run past the text. See text/TextDraw.h for the
// layout; returns the text's height, 0 on failure.
int32_t DrawTextA(HDC dc, const char* text, int32_t count, RECT* rect, uint32_t format);
// The count to draw a text of any length with: all of it when it fits in a
// count, else its longest prefix that does, cut where a character begins.
inline int32_t drawableLength(std::string_view text) {
    const std::size_t n = utf8PrefixWithin(text.size(), INT32_MAX, [text](std::size_t i) { return text[i]; });
    return static_cast<int32_t>(n);
}
inline int32_t DrawTextA(HDC dc, std::string_view text, RECT* rect, uint32_t format) {
    return DrawTextA(dc, text.data(), drawableLength(text), rect, format);
}
// Width and height of one line of text, without prefix processing.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int32_t count, SIZE* size);

}  // namespace marlwick
