#pragma once
// A picture of the control: 0xRRGGBB pixels, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace marlwick {

class Image {
public:
    Image() = default;
    Image(int32_t width, int32_t height, std::vector<uint32_t> pixels);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // 0xRRGGBB; 0 outside the picture.
    uint32_t pixel(int32_t x, int32_t y) const;
    const std::vector<uint32_t>& pixels() const { return m_pixels; }

    // Writes an 8-bit RGB PNG; false when it cannot be written.
    bool savePng(const std::string& path) const;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace marlwick
