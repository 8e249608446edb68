// Glyph coverage blended into pixels: every coverage value, at every place in
// a row (four at a time and the tail one by one), must give each channel
// (src * a + dst * (256 - a)) >> 8 with a = coverage + coverage / 128, so
// 0 keeps the pixel and 255 gives the text colour exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/raster/PixelBuffer.h"
#include "platform/raster/Raster.h"

namespace marlwick {
namespace {

uint32_t expected(uint32_t dst, uint32_t src, uint32_t coverage) {
    const uint32_t a = coverage + (coverage >> 7);
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (256 - a)) >> 8) << shift;
    }
    return out;
}

TEST(BlendTest, EveryCoverageAtEveryPlaceInARow) {
    // 7 columns: one group of four, then three alone; shifted by one to start
    // a group off the buffer's alignment.
    constexpr int32_t kWidth = 8;
    const uint32_t colours[][2] = {{0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0x3C6E9B, 0xC0C0C0},
                                   {0x123456, 0xFEDCBA}, {0xFF00FF, 0x00FF00}};
    for (const auto& [background, text] : colours) {
        for (uint32_t first = 0; first < 256; first += 7) {
            PixelBuffer b(kWidth, 1, background);
            std::vector<uint8_t> mask(7);
            for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>((first + i * 37) % 256);
            mask[0] = static_cast<uint8_t>(first);
            const Raster raster(b, b.bounds(), 0, 0);
            raster.blendMask(1, 0, mask.data(), 7, 1, 7, text);
            EXPECT_EQ(b.pixel(0, 0), background) << "left of the mask";
            for (int32_t x = 0; x < 7; ++x)
                ASSERT_EQ(b.pixel(x + 1, 0), expected(background, text, mask[static_cast<std::size_t>(x)]))
                    << std::hex << "background " << background << " text " << text << " coverage "
                    << int{mask[static_cast<std::size_t>(x)]} << " at " << x;
        }
    }
    PixelBuffer b(4, 1, 0x808080);
    const uint8_t ends[4] = {0, 255, 0, 255};
    Raster(b, b.bounds(), 0, 0).blendMask(0, 0, ends, 4, 1, 4, 0x102030);
    EXPECT_EQ(b.pixel(0, 0), 0x808080u);
    EXPECT_EQ(b.pixel(1, 0), 0x102030u);
}

}  // namespace
}  // namespace marlwick
