// What a pixel buffer records as written: the bounding rectangle of every
// write since it was last taken, clipped to the buffer, through each way a
// drawing reaches the pixels.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/raster/PixelBuffer.h"
#include "platform/raster/Raster.h"

namespace marlwick {
namespace {

TEST(DamageTest, WritesAreRecordedClippedAndTakenOnce) {
    PixelBuffer b(40, 30);
    EXPECT_EQ(b.takeDamage(), (Rect{0, 0, 40, 30})) << "a new buffer is all new";
    EXPECT_TRUE(b.takeDamage().isEmpty());

    const Raster raster(b, b.bounds(), 5, 0);  // logical x 0 lands at buffer x 5
    raster.fill(0, 2, 3, 4, 0xFF0000);
    EXPECT_EQ(b.damage(), (Rect{5, 2, 8, 4}));
    raster.fill(30, 25, 90, 90, 0xFF0000);  // clipped at the right and bottom
    EXPECT_EQ(b.takeDamage(), (Rect{5, 2, 40, 30})) << "the bounding rectangle of both";

    raster.fill(-100, -100, -90, -90, 0xFF0000);  // wholly outside
    b.markDamaged({-5, -5, 0, 0});
    EXPECT_TRUE(b.takeDamage().isEmpty());

    const uint8_t mask[4] = {255, 0, 0, 255};
    raster.blendMask(1, 1, mask, 2, 2, 2, 0x00FF00);
    EXPECT_EQ(b.takeDamage(), (Rect{6, 1, 8, 3}));

    b.setPixel(39, 29, 1);
    EXPECT_EQ(b.takeDamage(), (Rect{39, 29, 40, 30}));
    b.fill(7);
    EXPECT_EQ(b.takeDamage(), b.bounds());
    b.reset(10, 12);
    EXPECT_EQ(b.takeDamage(), (Rect{0, 0, 10, 12}));
}

TEST(DamageTest, ABlitRecordsWhatItCopiedIntoTheDestinationOnly) {
    auto to = std::make_shared<PixelBuffer>(50, 50);
    auto from = std::make_shared<PixelBuffer>(20, 20, 0x123456);
    to->takeDamage();
    from->takeDamage();
    const HDC dst = CreateBufferDC(to);
    const HDC src = CreateBufferDC(from);
    ASSERT_TRUE(BitBlt(dst, 40, 10, 20, 20, src, 0, 0, SRCCOPY));
    EXPECT_EQ(to->takeDamage(), (Rect{40, 10, 50, 30})) << "cut at the destination's edge";
    EXPECT_TRUE(from->takeDamage().isEmpty());
    ASSERT_TRUE(BitBlt(dst, 0, 0, 10, 10, dst, 5, 5, SRCCOPY));
    EXPECT_EQ(to->takeDamage(), (Rect{0, 0, 10, 10})) << "a copy within one buffer";
    DeleteDC(dst);
    DeleteDC(src);
}

}  // namespace
}  // namespace marlwick
