/*
 * Reads single pixels from a row-by-row buffer, giving 0 outside the frame, and copies the whole
 * into an Image.
 */
#include "marlwick/Frame.h"

namespace marlwick {

uint32_t Frame::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

Image Frame::image() const { return Image(m_width, m_height, m_pixels); }

}  // namespace marlwick
