/*
 * Resolves a DC to the buffer it draws on, the area that bounds it and the device position of its
 * logical origin; rasterOf combines the three. A window DC brings its own buffer and origin, while
 * a memory DC finds its selected bitmap through the table.
 */
#include "platform/gdi/DcAccess.h"

namespace marlwick {

int64_t deviceX(const DcObject& dc, int64_t x) {
    return x + dc.state.viewportOrigin.x + (dc.kind == DcKind::Window ? dc.origin.x : 0);
}

int64_t deviceY(const DcObject& dc, int64_t y) {
    return y + dc.state.viewportOrigin.y + (dc.kind == DcKind::Window ? dc.origin.y : 0);
}

PixelBuffer* pixelsOf(HandleTable& table, DcObject& dc) {
    if (dc.kind == DcKind::Window) return dc.target.get();
    auto* bitmap = table.get<BitmapObject>(dc.state.bitmap.value);
    return bitmap ? &bitmap->pixels : nullptr;
}

Raster rasterOf(HandleTable& table, DcObject& dc) {
    PixelBuffer* buffer = pixelsOf(table, dc);
    if (!buffer) return {};
    Rect clip = buffer->bounds();
    if (dc.kind == DcKind::Window && dc.windowClip) clip = intersect(clip, *dc.windowClip);
    if (dc.state.clip) clip = intersect(clip, *dc.state.clip);
    // Converting logical 0 yields the bare offset: viewport x 5 in a window at x 10 gives 15.
    return Raster(*buffer, clip, deviceX(dc, 0), deviceY(dc, 0));
}

PenObject* selectedPen(HandleTable& table, DcObject& dc) { return table.get<PenObject>(dc.state.pen.value); }

BrushObject* selectedBrush(HandleTable& table, DcObject& dc) { return table.get<BrushObject>(dc.state.brush.value); }

}  // namespace marlwick
