#include "platform/raster/PixelBuffer.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/Fault.h"

namespace marlwick {

void fillPixels(uint32_t* out, std::size_t count, uint32_t value) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
    for (; i < count; ++i) out[i] = value;
}

PixelBuffer::PixelBuffer(int32_t width, int32_t height, uint32_t fill) { reset(width, height, fill); }

void PixelBuffer::reset(int32_t width, int32_t height, uint32_t fill) {
    require(width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
                int64_t{width} * height <= kMaxPixels,
            "pixel buffer size");
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    m_width = width;
    m_height = height;
    m_damage = bounds();
}

uint32_t PixelBuffer::pixel(int32_t x, int32_t y) const {
    require(contains(x, y), "pixel outside the buffer");
    return row(y)[x];
}

void PixelBuffer::setPixel(int32_t x, int32_t y, uint32_t value) {
    require(contains(x, y), "pixel outside the buffer");
    row(y)[x] = value;
    markDamaged({x, y, x + 1, y + 1});
}

void PixelBuffer::fill(uint32_t value) {
    fillPixels(m_pixels.data(), m_pixels.size(), value);
    m_damage = bounds();
}

void PixelBuffer::markDamaged(const Rect& written) {
    const Rect r{std::max(written.left, 0), std::max(written.top, 0), std::min(written.right, m_width),
                 std::min(written.bottom, m_height)};
    if (r.isEmpty()) return;
    if (m_damage.isEmpty()) {
        m_damage = r;
        return;
    }
    m_damage = {std::min(m_damage.left, r.left), std::min(m_damage.top, r.top), std::max(m_damage.right, r.right),
                std::max(m_damage.bottom, r.bottom)};
}

Rect PixelBuffer::takeDamage() {
    const Rect taken = m_damage;
    m_damage = {};
    return taken;
}

}  // namespace marlwick
