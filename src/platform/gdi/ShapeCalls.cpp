// Rectangles, frames, fills and lines.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gdi/DcAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/SystemColors.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// Endpoints are 32-bit, so a step index times a delta can come close to 2^64, past what int64_t
// holds. The __extension__ keeps pedantic builds from warning about the non-standard type.
__extension__ typedef __int128 Int128;

// Where a pen of width w puts its square around a path pixel p: [p - o, p - o + w).
int64_t penOffset(int32_t width) { return (width - 1) / 2; }

// Path pixels x0..x1 (both included) on row y.
void strokeHorizontal(const Raster& raster, int64_t x0, int64_t x1, int64_t y, const PenObject& pen) {
    // With width 3 the offset is 1, so path pixels 10..12 fill columns 9..13. An even width puts
    // its extra pixel to the right and below: width 2 has offset 0.
    const int64_t o = penOffset(pen.width);
    raster.fill(x0 - o, y - o, x1 - o + pen.width, y - o + pen.width, pen.pixel);
}

// Path pixels y0..y1 (both included) in column x.
void strokeVertical(const Raster& raster, int64_t x, int64_t y0, int64_t y1, const PenObject& pen) {
    const int64_t o = penOffset(pen.width);
    raster.fill(x - o, y0 - o, x - o + pen.width, y1 - o + pen.width, pen.pixel);
}

// Minor coordinates may run negative, so the result has to round the same way on both sides of
// zero.
int64_t roundDiv(Int128 num, int64_t den) {
    // den > 0; rounds half up.
    const Int128 twice = num * 2 + den;
    // Division truncates towards zero, so a negative remainder means the quotient is one above the
    // floor. For -5/3, twice is -7, and -7/6 gives -1 with remainder -1, which is lowered to -2.
    Int128 q = twice / (2 * Int128{den});
    if (twice % (2 * Int128{den}) < 0) --q;
    return static_cast<int64_t>(q);
}

// Steps i = 0 .. n-1 of a line from (x0, y0) towards (x1, y1), end excluded,
// visited only where the pen's square can touch the clip.
void strokeLine(const Raster& raster, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PenObject& pen) {
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    // With the end excluded, a line that ends where it starts has no pixels.
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        // Both branches hand over the lower coordinate first and drop x1. From 0 to 5 the path is
        // 0..4, from 5 to 0 it is 1..5.
        if (dx > 0) strokeHorizontal(raster, x0, x1 - 1, y0, pen);
        else strokeHorizontal(raster, x1 + 1, x0, y0, pen);
        return;
    }
    if (dx == 0) {
        if (dy > 0) strokeVertical(raster, x0, y0, y1 - 1, pen);
        else strokeVertical(raster, x0, y1 + 1, y0, pen);
        return;
    }
    // An exact diagonal counts as x-major. Both deltas are non-zero from here on, so steps is at
    // least 1, as roundDiv's divisor must be.
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t steps = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minor0 = xMajor ? y0 : x0;
    const int64_t minorDelta = xMajor ? dy : dx;

    // The major coordinate moves one pixel a step, so the visible steps are
    // those whose major coordinate is within the clip widened by the pen.
    const Rect& clip = raster.clip();
    // Subtracting the raster's offset brings the clip into the coordinates of the path. A margin
    // of a full pen width is more than the square's reach on either side, so no touching step is
    // lost.
    const int64_t lo = (xMajor ? clip.left - raster.dx() : clip.top - raster.dy()) - pen.width;
    const int64_t hi = (xMajor ? clip.right - raster.dx() : clip.bottom - raster.dy()) + pen.width;
    // Walking backwards, the high edge is met first. With major0 100, lo 20 and hi 60, the steps
    // are 40 to 80.
    int64_t first = majorSign > 0 ? lo - major0 : major0 - hi;
    int64_t last = majorSign > 0 ? hi - major0 : major0 - lo;
    // Clamping to the line's own steps leaves first above last when the line misses the clip, and
    // the loop then does nothing.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);

    const int64_t o = penOffset(pen.width);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = major0 + majorSign * i;
        // The minor coordinate comes from the step number, not from a running error term, so
        // starting at a later step gives the same pixels as a full walk. From (0, 0) to (4, 2) the
        // rows are 0, 1, 1, 2.
        const int64_t minor = minor0 + roundDiv(Int128{i} * minorDelta, steps);
        const int64_t px = xMajor ? major : minor;
        const int64_t py = xMajor ? minor : major;
        raster.fill(px - o, py - o, px - o + pen.width, py - o + pen.width, pen.pixel);
    }
}

// Draws a one-pixel border just inside the rectangle, whose right and bottom are excluded. Callers
// pass a non-empty rectangle with ordered edges.
void frame(const Raster& raster, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t pixel) {
    raster.fill(l, t, r, t + 1, pixel);
    raster.fill(l, b - 1, r, b, pixel);
    raster.fill(l, t, l + 1, b, pixel);
    raster.fill(r - 1, t, r, b, pixel);
}

// The lock lives until body returns, so the pointers body takes from the table must not outlive
// the call. The object is null when the handle names no DC, and body has to test for that.
template <class F>
auto withDc(HDC dc, F&& body) {
    auto lock = HandleTable::lock();
    HandleTable& table = HandleTable::instance();
    return body(table, table.get<DcObject>(dc.value));
}

// FrameRect and FillRect: a brush painted in a rectangle, nothing for an empty one.
template <class Paint>
int32_t paintWithBrush(HDC dc, const RECT* rect, HBRUSH brush, Paint&& paint) {
    return guarded(0, [&] {
        return withDc(dc, [&](HandleTable& table, DcObject* object) {
            const BrushObject* b = table.get<BrushObject>(brush.value);
            // A bad handle or a missing rectangle gives 0, while an empty rectangle or a hollow
            // brush paints nothing and still gives 1.
            if (!object || !b || !rect) return 0;
            if (!rect->isEmpty() && !b->hollow) paint(rasterOf(table, *object), *rect, b->pixel);
            return 1;
        });
    });
}

}  // namespace

BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return guarded(FALSE, [&] {
        return withDc(dc, [&](HandleTable& table, DcObject* object) {
            if (!object) return FALSE;
            const PenObject* pen = selectedPen(table, *object);
            const BrushObject* brush = selectedBrush(table, *object);
            if (!pen || !brush) return FALSE;
            // Widening to 64 bits keeps the later pen offsets from overflowing at the ends of the
            // 32-bit range. The swaps then accept the corners in any order.
            int64_t l = left, t = top, r = right, b = bottom;
            if (r < l) std::swap(l, r);
            if (b < t) std::swap(t, b);
            if (r == l || b == t) return TRUE;
            const Raster raster = rasterOf(table, *object);
            if (pen->style == PS_NULL) {
                // Without a border the fill stops one pixel short on the right and bottom: 0 to 10
                // fills columns 0..8.
                if (!brush->hollow) raster.fill(l, t, r - 1, b - 1, brush->pixel);
                return TRUE;
            }
            const int64_t w = pen->width;
            if (pen->style == PS_INSIDEFRAME) {
                if (!brush->hollow) raster.fill(l + w, t + w, r - w, b - w, brush->pixel);
                // Draws nested one-pixel rings inwards, so the border stays within the rectangle.
                // The loop ends once a ring would be empty: a width of 5 with a pen of 4 takes
                // three rings.
                for (int64_t i = 0; i < w && l + i < r - i && t + i < b - i; ++i)
                    frame(raster, l + i, t + i, r - i, b - i, pen->pixel);
                return TRUE;
            }
            // The fill comes before the strokes because a wide pen also covers part of the
            // interior and must end up on top.
            if (!brush->hollow) raster.fill(l + 1, t + 1, r - 1, b - 1, brush->pixel);
            // The path runs along the outermost included pixels, so a wide pen reaches past the
            // rectangle. With width 3, a left edge at 10 covers columns 9..11.
            strokeHorizontal(raster, l, r - 1, t, *pen);
            strokeHorizontal(raster, l, r - 1, b - 1, *pen);
            strokeVertical(raster, l, t, b - 1, *pen);
            strokeVertical(raster, r - 1, t, b - 1, *pen);
            return TRUE;
        });
    });
}

int32_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return paintWithBrush(dc, rect, brush, [](const Raster& raster, const RECT& r, uint32_t pixel) {
        frame(raster, r.left, r.top, r.right, r.bottom, pixel);
    });
}

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return paintWithBrush(dc, rect, brush, [](const Raster& raster, const RECT& r, uint32_t pixel) {
        raster.fill(r.left, r.top, r.right, r.bottom, pixel);
    });
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    return guarded(FALSE, [&] {
        return withDc(dc, [&](HandleTable& table, DcObject* object) {
            if (!object || !rect) return FALSE;
            if (rect->isEmpty()) return TRUE;
            const Raster raster = rasterOf(table, *object);
            const Rect& clip = raster.clip();
            // Only the ring's pixels inside the clip are visited.
            const int64_t x0 = std::max<int64_t>(rect->left, clip.left - raster.dx());
            const int64_t x1 = std::min<int64_t>(rect->right, clip.right - raster.dx());
            const int64_t y0 = std::max<int64_t>(rect->top, clip.top - raster.dy());
            const int64_t y1 = std::min<int64_t>(rect->bottom, clip.bottom - raster.dy());
            auto invert = [&](int64_t x, int64_t y) {
                uint32_t pixel = 0;
                if ((x + y) % 2 == 0 && raster.read(x, y, pixel)) raster.plot(x, y, pixel ^ 0xFFFFFFu);
            };
            for (int64_t x = x0; x < x1; ++x) {
                invert(x, rect->top);
                if (rect->bottom - 1 > rect->top) invert(x, rect->bottom - 1);
            }
            for (int64_t y = std::max<int64_t>(y0, int64_t{rect->top} + 1); y < std::min<int64_t>(y1, int64_t{rect->bottom} - 1); ++y) {
                invert(rect->left, y);
                if (rect->right - 1 > rect->left) invert(rect->right - 1, y);
            }
            return TRUE;
        });
    });
}

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous) {
    return guarded(FALSE, [&] {
        return withDc(dc, [&](HandleTable&, DcObject* object) {
            if (!object) return FALSE;
            // The old position has to be copied out before the next line overwrites it.
            if (previous) *previous = object->state.position;
            object->state.position = {x, y};
            return TRUE;
        });
    });
}

BOOL LineTo(HDC dc, int32_t x, int32_t y) {
    return guarded(FALSE, [&] {
        return withDc(dc, [&](HandleTable& table, DcObject* object) {
            if (!object) return FALSE;
            const PenObject* pen = selectedPen(table, *object);
            if (!pen) return FALSE;
            // The line starts where the last MoveToEx or LineTo left the position. Its excluded
            // end pixel becomes the first pixel of a following LineTo.
            const Point from = object->state.position;
            if (pen->style != PS_NULL) strokeLine(rasterOf(table, *object), from.x, from.y, x, y, *pen);
            // The position moves even with a null pen, which draws nothing.
            object->state.position = {x, y};
            return TRUE;
        });
    });
}

COLORREF GetPixel(HDC dc, int32_t x, int32_t y) {
    return guarded(CLR_INVALID, [&] {
        return withDc(dc, [&](HandleTable& table, DcObject* object) {
            uint32_t pixel = 0;
            // A failed read and a bad DC both give CLR_INVALID, so callers can't tell them apart.
            if (!object || !rasterOf(table, *object).read(x, y, pixel)) return CLR_INVALID;
            return pixelToColor(pixel);
        });
    });
}

BOOL PtInRect(const RECT* rect, POINT point) { return rect && rect->contains(point) ? TRUE : FALSE; }

}  // namespace marlwick
