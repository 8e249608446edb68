#pragma once
// Pixel tests on tiny buffers: a window DC on a fresh buffer, the buffer drawn
// as text (one character a pixel) so an expected picture reads as a picture,
// and a check at the end of every test that it released what it created.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemColors.h"

namespace marlwick {

inline void PrintTo(const GdiLiveCounts& c, std::ostream* os) {
    *os << "{pens " << c.pens << ", brushes " << c.brushes << ", bitmaps " << c.bitmaps << ", fonts " << c.fonts
        << ", dcs " << c.dcs << "}";
}

}  // namespace marlwick

namespace marlwick::test {

// Not a colour any drawing call here produces, so untouched pixels show.
inline constexpr uint32_t kBackground = 0x123456;

// '.' background, '#' black, 'W' white, 'g' light grey 192, 'G' grey 128,
// 'r' red, 'b' blue, '?' anything else.
inline char pixelChar(uint32_t p) {
    switch (p) {
        case kBackground: return '.';
        case 0x000000: return '#';
        case 0xFFFFFF: return 'W';
        case 0xC0C0C0: return 'g';
        case 0x808080: return 'G';
        case 0xFF0000: return 'r';
        case 0x0000FF: return 'b';
        default: return '?';
    }
}

inline std::string art(const PixelBuffer& pixels) {
    std::string s;
    for (int32_t y = 0; y < pixels.height(); ++y) {
        for (int32_t x = 0; x < pixels.width(); ++x) s += pixelChar(pixels.pixel(x, y));
        s += '\n';
    }
    return s;
}

// A window DC on a buffer of the given size filled with kBackground.
struct Canvas {
    Canvas(int32_t width, int32_t height)
        : pixels(std::make_shared<PixelBuffer>(width, height, kBackground)), dc(CreateBufferDC(pixels)) {}
    ~Canvas() { DeleteDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::string art() const { return test::art(*pixels); }

    std::shared_ptr<PixelBuffer> pixels;
    HDC dc;
};

// Every GDI test ends with as many live objects as it started with.
class GdiTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(gdiLiveCounts(), m_before) << "a test leaked GDI objects"; }

private:
    GdiLiveCounts m_before = gdiLiveCounts();
};

}  // namespace marlwick::test
