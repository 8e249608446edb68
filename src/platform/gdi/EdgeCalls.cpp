// DrawEdge: the borders of buttons and cells.
#include "platform/gdi/DcAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/SystemColors.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// Holds system colour indexes, which drawBorder turns into pixels at each draw.
struct BorderColours {
    int32_t topLeft;
    int32_t bottomRight;
};

// One border, one pixel wide, along the chosen sides of `r`. The top and left
// sides stop short of the far corners, which belong to the right and bottom.
void drawBorder(const Raster& raster, const Rect& r, uint32_t sides, BorderColours colours) {
    const uint32_t tl = colorToPixel(GetSysColor(colours.topLeft));
    const uint32_t br = colorToPixel(GetSysColor(colours.bottomRight));
    // Widened to 64 bits so that the one-pixel steps below cannot overflow at the int32 limits.
    // For a rectangle 0,0 to 10,6 the top covers x 0 to 8 and the bottom x 0 to 9; the top stops
    // at 8 even when no right side is drawn.
    const int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    if (sides & BF_TOP) raster.fill(l, t, rt - 1, t + 1, tl);
    if (sides & BF_LEFT) raster.fill(l, t, l + 1, b - 1, tl);
    if (sides & BF_BOTTOM) raster.fill(l, b - 1, rt, b, br);
    if (sides & BF_RIGHT) raster.fill(rt - 1, t, rt, b, br);
}

// The rectangle inside a border drawn on the given sides.
Rect inside(const Rect& r, uint32_t sides) {
    Rect in = r;
    if (sides & BF_LEFT) ++in.left;
    if (sides & BF_TOP) ++in.top;
    if (sides & BF_RIGHT) --in.right;
    if (sides & BF_BOTTOM) --in.bottom;
    return in;
}

// No value means there is no outer border, so DrawEdge neither paints nor shrinks for it. If both
// the raised and sunken bits are set, raised wins.
std::optional<BorderColours> outerColours(uint32_t edge, bool flat) {
    if (!(edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))) return std::nullopt;
    if (flat) return BorderColours{COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    if (edge & BDR_RAISEDOUTER) return BorderColours{COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return BorderColours{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

std::optional<BorderColours> innerColours(uint32_t edge, bool flat) {
    if (!(edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))) return std::nullopt;
    if (flat) return BorderColours{COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    // EDGE_ETCHED reaches this line after a sunken outer border, so shadow then highlight at the
    // top left produces a groove.
    if (edge & BDR_RAISEDINNER) return BorderColours{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return BorderColours{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, uint32_t edge, uint32_t flags) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        if (!object || !rect) return FALSE;
        const bool flat = flags & (BF_MONO | BF_FLAT);
        const uint32_t sides = flags & BF_RECT;
        const Raster raster = rasterOf(table, *object);
        Rect r = *rect;
        // The outer border must come first, because shrinking `r` after it is what places the
        // inner one a pixel further in. EDGE_RAISED with BF_RECT turns 0,0 to 10,10 into 2,2 to
        // 8,8. A missing border leaves `r` alone, and sides not drawn do not shrink it.
        for (const auto& colours : {outerColours(edge, flat), innerColours(edge, flat)}) {
            if (!colours || r.isEmpty()) continue;
            drawBorder(raster, r, sides, *colours);
            r = inside(r, sides);
        }
        if ((flags & BF_MIDDLE) && !r.isEmpty())
            raster.fill(r.left, r.top, r.right, r.bottom, colorToPixel(GetSysColor(COLOR_BTNFACE)));
        // The work is done on a copy, so the caller's rectangle changes only with this flag.
        if (flags & BF_ADJUST) *rect = r;
        return TRUE;
    });
}

}  // namespace marlwick
