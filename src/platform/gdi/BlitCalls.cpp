// BitBlt: copying pixels between DCs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/DcAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "support/Fault.h"

namespace marlwick {

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, uint32_t rop) {
    return guarded(FALSE, [&] {
        if (rop != SRCCOPY) return FALSE;
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* to = table.get<DcObject>(dest.value);
        auto* from = table.get<DcObject>(source.value);
        if (!to || !from) return FALSE;
        if (width <= 0 || height <= 0) return TRUE;

        const Raster dst = rasterOf(table, *to);
        PixelBuffer* srcBuffer = pixelsOf(table, *from);
        if (dst.isEmpty() || !srcBuffer) return TRUE;
        // The source's clip does not limit what is read from it; its window does.
        Rect sc = srcBuffer->bounds();
        if (from->kind == DcKind::Window && from->windowClip) sc = intersect(sc, *from->windowClip);
        // Both rectangles in their buffers' coordinates; a pixel is copied
        // when it lies inside the destination's clip and its source inside the
        // source's pixels.
        const int64_t dx0 = deviceX(*to, x), dy0 = deviceY(*to, y);
        const int64_t sx0 = deviceX(*from, sourceX), sy0 = deviceY(*from, sourceY);
        const int64_t shiftX = sx0 - dx0, shiftY = sy0 - dy0;
        const Rect& dc = dst.clip();
        const int64_t left = std::max({dx0, int64_t{dc.left}, sc.left - shiftX});
        const int64_t right = std::min({dx0 + width, int64_t{dc.right}, sc.right - shiftX});
        const int64_t top = std::max({dy0, int64_t{dc.top}, sc.top - shiftY});
        const int64_t bottom = std::min({dy0 + height, int64_t{dc.bottom}, sc.bottom - shiftY});
        if (left >= right || top >= bottom) return TRUE;

        PixelBuffer& dstPixels = *pixelsOf(table, *to);
        const PixelBuffer& srcPixels = *srcBuffer;
        const auto count = static_cast<std::size_t>(right - left);
        // Rows in the order that never reads a row already overwritten, for a
        // copy within one buffer.
        const bool upward = &dstPixels == &srcPixels && shiftY < 0;
        for (int64_t i = 0; i < bottom - top; ++i) {
            const int64_t row = upward ? bottom - 1 - i : top + i;
            uint32_t* d = dstPixels.row(static_cast<int32_t>(row)) + left;
            const uint32_t* s = srcPixels.row(static_cast<int32_t>(row + shiftY)) + (left + shiftX);
            std::memmove(d, s, count * sizeof(uint32_t));
        }
        dstPixels.markDamaged({static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                               static_cast<int32_t>(bottom)});
        return TRUE;
    });
}

}  // namespace marlwick
