#include <gtest/gtest.h>

#include <optional>

#include "platform/raster/PixelBuffer.h"
#include "platform/gdi/SystemColors.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

TEST(SystemColors, OleColorsWithTheHighBitAreSystemColourIndexes) {
    struct Case {
        OLE_COLOR color;
        // Empty means no such colour, which has to stay distinct from black, a valid result with
        // value 0.
        std::optional<COLORREF> expected;
    };
    for (const Case& k : {
             Case{0x8000000F, RGB(192, 192, 192)},  // button face: the control's default BackColor
             Case{0x80000012, RGB(0, 0, 0)},        // button text: its default ForeColor
             Case{0x80000005, RGB(255, 255, 255)},  // window
             Case{0x80000008, RGB(0, 0, 0)},        // window text
             Case{0x8000000D, RGB(0, 0, 128)},      // highlight
             Case{0x80000010, RGB(128, 128, 128)},  // button shadow
             Case{0x80000019, std::nullopt},        // 25 has no colour
             Case{0x8000001F, std::nullopt},        // past the table
             Case{0x80010005, std::nullopt},        // stray bits in the index
             Case{0x00563412, COLORREF{0x00563412}},
             Case{0x01000000, std::nullopt},        // a palette index: not supported
         })
        EXPECT_EQ(translateOleColor(k.color), k.expected) << std::hex << k.color;
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // Unlike translateOleColor, this call has no empty result, so a bad index is indistinguishable
    // from black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(1000), 0u);
    // COLORREF keeps red in the low byte, pixels keep it in the high one: RGB(0x12, 0x34, 0x56) is
    // 0x563412 as a COLORREF.
    EXPECT_EQ(colorToPixel(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(pixelToColor(0x123456), RGB(0x12, 0x34, 0x56));
}

TEST(PixelBuffer, RefusesSizesItCannotHoldAndPixelsOutsideIt) {
    EXPECT_THROW(PixelBuffer(-1, 1), Fault);
    EXPECT_THROW(PixelBuffer(PixelBuffer::kMaxSide + 1, 1), Fault);
    // Both sides are within the limit here, so the refusal concerns the total area.
    EXPECT_THROW(PixelBuffer(PixelBuffer::kMaxSide, PixelBuffer::kMaxSide), Fault);
    PixelBuffer p(2, 3, 0xABCDEF);
    EXPECT_EQ(p.pixel(1, 2), 0xABCDEFu);
    // Valid x runs 0..1 in a buffer 2 wide, so 2 is the first column outside.
    EXPECT_THROW(p.pixel(2, 0), Fault);
    EXPECT_THROW(p.setPixel(0, -1, 0), Fault);
    EXPECT_THROW(p.reset(-5, 5), Fault);
    EXPECT_EQ(p.width(), 2) << "a refused reset changes nothing";
    PixelBuffer empty(0, 0);
    EXPECT_TRUE(empty.pixels().empty());
}

}  // namespace
}  // namespace marlwick
