#pragma once
// Where a drawing call's pixels land: a buffer, the clip in buffer coordinates
// and the offset from the caller's logical coordinates to the buffer's. All
// positions are 64-bit, so no logical coordinate can overflow on its way in;
// every write is clipped, so no call can reach outside the buffer.
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/raster/PixelBuffer.h"

namespace marlwick {

class Raster {
public:
    Raster() = default;
    // `clip` is narrowed to the buffer.
    Raster(PixelBuffer& buffer, const Rect& clip, int64_t dx, int64_t dy);

    bool isEmpty() const { return m_buffer == nullptr || m_clip.isEmpty(); }
    const Rect& clip() const { return m_clip; }
    int64_t dx() const { return m_dx; }
    int64_t dy() const { return m_dy; }

    // The same raster with its clip narrowed to a logical rectangle.
    Raster narrowedTo(int64_t left, int64_t top, int64_t right, int64_t bottom) const;

    // Fills the logical half-open rectangle [x0, x1) x [y0, y1).
    void fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const;
    void plot(int64_t x, int64_t y, uint32_t pixel) const { fill(x, y, x + 1, y + 1, pixel); }
    // Blends `pixel` through a coverage mask (0 = none, 255 = full) whose
    // top-left corner lands at logical (x, y).
    void blendMask(int64_t x, int64_t y, const uint8_t* mask, int32_t width, int32_t height, int32_t stride,
                   uint32_t pixel) const;
    // The pixel at a logical position, when it lies inside the clip.
    bool read(int64_t x, int64_t y, uint32_t& pixel) const;

private:
    PixelBuffer* m_buffer = nullptr;
    Rect m_clip;
    int64_t m_dx = 0;
    int64_t m_dy = 0;
};

// The intersection of two rectangles; empty ones come out with right <= left
// or bottom <= top.
Rect intersect(const Rect& a, const Rect& b);

}  // namespace marlwick
