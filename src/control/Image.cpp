/*
 * Holds a picture whose pixel count always matches its size, and saves it as PNG.
 */
#include "marlwick/Image.h"

#include "platform/gdi/Png.h"
#include "support/Fault.h"

namespace marlwick {

Image::Image(int32_t width, int32_t height, std::vector<uint32_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {
    // Multiplying in 64 bits keeps large sizes from overflowing: 70000 by 70000 is 4,900,000,000.
    // A negative size or a mismatch leaves an empty image.
    if (width < 0 || height < 0 || m_pixels.size() != static_cast<std::size_t>(int64_t{width} * height)) {
        m_width = m_height = 0;
        m_pixels.clear();
    }
}

uint32_t Image::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

bool Image::savePng(const std::string& path) const {
    // A fault while copying or saving is reported as false.
    return guarded(false, [&] {
        PixelBuffer buffer(m_width, m_height);
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x = 0; x < m_width; ++x) buffer.row(y)[x] = pixel(x, y);
        return marlwick::savePng(buffer, path);
    });
}

}  // namespace marlwick
