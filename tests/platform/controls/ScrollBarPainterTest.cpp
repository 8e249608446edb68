// What a scroll bar looks like: arrows, track and a raised thumb, the parts a
// press holds down, and the thumb where a drag has taken it.
#include <gtest/gtest.h>

#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollBarPainter.h"
#include "platform/gdi/GdiFixture.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

namespace marlwick::test {
namespace {

constexpr uint32_t kTrack = 0xE0E0E0;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kLight = 0xDFDFDF;  // a raised edge's outer top-left
constexpr uint32_t kDark = 0x000000;   // its outer bottom-right, and the arrows' ink
constexpr uint32_t kShadow = 0x808080;  // a pushed button's outline, a held track, grey ink

// A vertical bar 18 x 100 (arrows 0..18 and 82..100) with the range 0..100,
// in a window system, so it can be pressed.
class ScrollBarPainterTest : public ::testing::Test {
protected:
    ScrollBarPainterTest() {
        system.setTopLevel(top, {0, 0});
        top.Visible(true);
        system.attach(bar, top);
        bar.Height(100);
        bar.Max(100);
        bar.Visible(true);
    }
    void TearDown() override { EXPECT_EQ(gdiLiveCounts(), baseline) << "the painter released everything"; }

    uint32_t pixelAfterPaint(int32_t x, int32_t y) {
        Canvas canvas(18, 100);
        paintScrollBar(canvas.dc, bar);
        return canvas.pixels->pixel(x, y);
    }
    // The pointer at the middle of the bar's width, `y` down it.
    void press(int32_t y) {
        system.postMouseDown(kLeftButton, 0, 9.5f, static_cast<float>(y) + 0.5f);
        system.pump();
    }
    void moveTo(int32_t y) {
        system.postMouseMove(kLeftButton, 0, 9.5f, static_cast<float>(y) + 0.5f);
        system.pump();
    }
    void release(int32_t y) {
        system.postMouseUp(kLeftButton, 0, 9.5f, static_cast<float>(y) + 0.5f);
        system.pump();
    }

    GdiLiveCounts baseline = gdiLiveCounts();
    int64_t clock = 0;
    MessageQueue queue;
    WindowSystem system{queue, [this] { return clock; }};
    Window top{"Top", 100, 200};
    ScrollBar bar{ScrollOrientation::Vertical};
};

TEST_F(ScrollBarPainterTest, ArrowsTrackAndARaisedThumb) {
    ASSERT_EQ(bar.partRect(ScrollPart::Thumb), (Rect{0, 18, 18, 36}));
    EXPECT_EQ(pixelAfterPaint(0, 0), kLight) << "the up arrow's button is raised";
    EXPECT_EQ(pixelAfterPaint(17, 17), kDark);
    EXPECT_EQ(pixelAfterPaint(9, 7), kDark) << "the up arrow's tip";
    EXPECT_EQ(pixelAfterPaint(9, 12), kFace) << "below the up arrow";
    EXPECT_EQ(pixelAfterPaint(9, 93), kDark) << "the down arrow's tip";
    EXPECT_EQ(pixelAfterPaint(9, 88), kFace) << "above the down arrow";
    EXPECT_EQ(pixelAfterPaint(9, 60), kTrack);
    EXPECT_EQ(pixelAfterPaint(0, 18), kLight) << "the thumb is raised";
    EXPECT_EQ(pixelAfterPaint(9, 35), kDark);
    EXPECT_EQ(pixelAfterPaint(9, 27), kFace);
}

TEST_F(ScrollBarPainterTest, ADisabledBarHasGreyArrowsAndNoThumb) {
    bar.Enabled(false);
    EXPECT_EQ(pixelAfterPaint(9, 7), kShadow);
    EXPECT_EQ(pixelAfterPaint(9, 93), kShadow);
    EXPECT_EQ(pixelAfterPaint(9, 27), kTrack) << "where the thumb would lie";
    EXPECT_EQ(pixelAfterPaint(0, 18), kTrack);
}

TEST_F(ScrollBarPainterTest, TheDraggedThumbIsDrawnWhereThePointerPutIt) {
    press(27);
    moveTo(67);
    EXPECT_EQ(bar.Value(), 0) << "not yet set";
    EXPECT_EQ(pixelAfterPaint(9, 27), kTrack) << "gone from the value's place";
    EXPECT_EQ(pixelAfterPaint(0, 58), kLight) << "its top edge 40 pixels lower";
    EXPECT_EQ(pixelAfterPaint(9, 67), kFace);
    release(67);
    EXPECT_EQ(bar.Value(), 87) << "40 of the 46 free pixels";
    EXPECT_EQ(pixelAfterPaint(0, 58), kLight) << "the value keeps the thumb there";
}

TEST_F(ScrollBarPainterTest, AHeldArrowIsPushedInWhileThePointerIsOverIt) {
    bar.Value(50);
    press(5);
    EXPECT_EQ(pixelAfterPaint(0, 0), kShadow) << "a flat outline";
    EXPECT_EQ(pixelAfterPaint(10, 8), kDark) << "the tip a pixel right and down";
    EXPECT_EQ(pixelAfterPaint(9, 7), kFace);
    EXPECT_EQ(pixelAfterPaint(0, 82), kLight) << "the other arrow stays raised";
    moveTo(50);
    EXPECT_EQ(pixelAfterPaint(0, 0), kLight) << "raised again with the pointer off it";
    release(50);
    EXPECT_EQ(pixelAfterPaint(0, 0), kLight);
}

TEST_F(ScrollBarPainterTest, AHeldPartOfTheTrackIsDarker) {
    bar.LargeChange(10);
    press(75);  // after the thumb, which the page takes to 22..40
    ASSERT_EQ(bar.partRect(ScrollPart::Thumb).top, 22);
    EXPECT_EQ(pixelAfterPaint(9, 60), kShadow);
    EXPECT_EQ(pixelAfterPaint(9, 20), kTrack) << "the part before the thumb is not held";
    release(75);
    EXPECT_EQ(pixelAfterPaint(9, 60), kTrack);
}

}  // namespace
}  // namespace marlwick::test
