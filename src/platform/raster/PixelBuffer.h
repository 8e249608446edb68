#pragma once
// A block of 32-bit pixels, 0x00RRGGBB, rows top to bottom: what a window's
// surface and a bitmap are drawn into.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Geometry.h"

namespace marlwick {

// Sets `count` pixels to `value`: sixteen bytes a store where the compiler's
// own loop stores four (it does not vectorise std::fill here), for the
// erases and cell backgrounds that are most of a paint's writes.
void fillPixels(uint32_t* out, std::size_t count, uint32_t value);

class PixelBuffer {
public:
    // Larger buffers than this are refused, so a size from anywhere can never
    // ask for an allocation the process cannot survive.
    static constexpr int32_t kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    PixelBuffer() = default;
    // Raises a fault for a negative or too large size.
    PixelBuffer(int32_t width, int32_t height, uint32_t fill = 0x000000);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Raise a fault outside the buffer.
    uint32_t pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t value);

    // Unchecked row access for the rasteriser, which clips first.
    uint32_t* row(int32_t y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const uint32_t* row(int32_t y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }

    std::span<const uint32_t> pixels() const { return m_pixels; }
    void fill(uint32_t value);
    // A new size; every pixel becomes `fill`.
    void reset(int32_t width, int32_t height, uint32_t fill = 0x000000);

    // --- Damage: what was written since it was last taken ---
    // Every writer through `row` reports the rectangle it wrote (the
    // rasteriser and the blits do); fill, reset and setPixel report their
    // own. A presenter takes the bounding rectangle to copy only what
    // changed. Clipped to the buffer.
    void markDamaged(const Rect& written);
    const Rect& damage() const { return m_damage; }
    Rect takeDamage();

    // The pixels alone: damage is bookkeeping, not content.
    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
        return a.m_width == b.m_width && a.m_height == b.m_height && a.m_pixels == b.m_pixels;
    }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
    Rect m_damage;  // empty: nothing written since taken
};

}  // namespace marlwick
