#include "platform/raster/Raster.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marlwick {
namespace {

int32_t clampTo(int64_t v, int32_t lo, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi)); }

// dst + (src - dst) * alpha / 255, with red and blue worked out together in
// one multiplication and green in another: text blending is most of the cost
// of drawing text. Alpha is widened to 0..256 so that 255 gives `src` exactly.
uint32_t blend(uint32_t dst, uint32_t src, uint32_t alpha) {
    const uint32_t a = alpha + (alpha >> 7);
    const uint32_t rb = ((src & 0xFF00FF) * a + (dst & 0xFF00FF) * (256 - a)) >> 8;
    const uint32_t g = ((src & 0x00FF00) * a + (dst & 0x00FF00) * (256 - a)) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// Four pixels of a row through four coverage bytes, each channel exactly as
// `blend` works it: (src * a + dst * (256 - a)) >> 8 fits sixteen bits, so
// the channels go in sixteen-bit lanes, two pixels a register.
#if defined(__SSE2__)
void blendFour(uint32_t* dst, __m128i src16, const uint8_t* coverage) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t four = 0;
    std::memcpy(&four, coverage, 4);
    __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    const __m128i pairs = _mm_unpacklo_epi16(a, a);
    const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i aHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i dLo = _mm_unpacklo_epi8(d, zero);
    const __m128i dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src16, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), 8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src16, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), 8);
    const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Raster::Raster(PixelBuffer& buffer, const Rect& clip, int64_t dx, int64_t dy)
    : m_buffer(&buffer), m_clip(intersect(clip, buffer.bounds())), m_dx(dx), m_dy(dy) {}

Raster Raster::narrowedTo(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    Raster r = *this;
    if (!m_buffer) return r;
    const Rect limit{clampTo(left + m_dx, m_clip.left, m_clip.right), clampTo(top + m_dy, m_clip.top, m_clip.bottom),
                     clampTo(right + m_dx, m_clip.left, m_clip.right),
                     clampTo(bottom + m_dy, m_clip.top, m_clip.bottom)};
    r.m_clip = intersect(m_clip, limit);
    return r;
}

void Raster::fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const {
    if (isEmpty()) return;
    const int32_t left = clampTo(x0 + m_dx, m_clip.left, m_clip.right);
    const int32_t right = clampTo(x1 + m_dx, m_clip.left, m_clip.right);
    const int32_t top = clampTo(y0 + m_dy, m_clip.top, m_clip.bottom);
    const int32_t bottom = clampTo(y1 + m_dy, m_clip.top, m_clip.bottom);
    if (left >= right || top >= bottom) return;
    const auto count = static_cast<std::size_t>(right - left);
    for (int32_t y = top; y < bottom; ++y) fillPixels(m_buffer->row(y) + left, count, pixel);
    m_buffer->markDamaged({left, top, right, bottom});
}

void Raster::blendMask(int64_t x, int64_t y, const uint8_t* mask, int32_t width, int32_t height, int32_t stride,
                       uint32_t pixel) const {
    if (isEmpty() || width <= 0 || height <= 0) return;
    const int64_t devX = x + m_dx;
    const int64_t devY = y + m_dy;
    const int32_t left = clampTo(devX, m_clip.left, m_clip.right);
    const int32_t right = clampTo(devX + width, m_clip.left, m_clip.right);
    const int32_t top = clampTo(devY, m_clip.top, m_clip.bottom);
    const int32_t bottom = clampTo(devY + height, m_clip.top, m_clip.bottom);
    for (int32_t py = top; py < bottom; ++py) {
        const uint8_t* src = mask + (py - devY) * stride + (left - devX);
        uint32_t* dst = m_buffer->row(py);
        // Without branches: coverage is 0 or 255 about as often as not, in
        // no order a predictor could learn.
        int32_t px = left;
#if defined(__SSE2__)
        const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), _mm_setzero_si128());
        for (; px + 4 <= right; px += 4, src += 4) blendFour(dst + px, src16, src);
#endif
        for (; px < right; ++px, ++src) dst[px] = blend(dst[px], pixel, *src);
    }
    m_buffer->markDamaged({left, top, right, bottom});
}

bool Raster::read(int64_t x, int64_t y, uint32_t& pixel) const {
    if (isEmpty()) return false;
    const int64_t px = x + m_dx;
    const int64_t py = y + m_dy;
    if (px < m_clip.left || px >= m_clip.right || py < m_clip.top || py >= m_clip.bottom) return false;
    pixel = m_buffer->row(static_cast<int32_t>(py))[px];
    return true;
}

}  // namespace marlwick
