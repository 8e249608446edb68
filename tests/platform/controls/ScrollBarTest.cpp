#include <gtest/gtest.h>

#include "platform/controls/ScrollBar.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

TEST(ScrollBar, ValueStaysInItsRangeAndReportsChanges) {
    ScrollBar bar(ScrollOrientation::Vertical);
    int changes = 0;
    bar.onChange = [&] { ++changes; };
    bar.Max(99);
    bar.Min(1);
    EXPECT_EQ(bar.Value(), 1) << "narrowing the range pulls the value in";
    EXPECT_EQ(changes, 1);

    bar.Value(40);
    bar.Value(40);
    EXPECT_EQ(changes, 2) << "setting the same value raises nothing";

    EXPECT_THROW(bar.Value(100), Fault);
    EXPECT_THROW(bar.Value(0), Fault);
    EXPECT_THROW(bar.Max(32768), Fault) << "16-bit only";
    EXPECT_EQ(bar.Max(), 99);
    EXPECT_EQ(bar.Value(), 40);
}

TEST(ScrollBar, DesignedThicknessAndPlacement) {
    ScrollBar v(ScrollOrientation::Vertical);
    ScrollBar h(ScrollOrientation::Horizontal);
    EXPECT_EQ(v.Width(), 18);
    EXPECT_EQ(h.Height(), 18);
    v.Left(582);
    v.Top(0);
    v.Height(382);
    EXPECT_EQ(v.rect(), (Rect{582, 0, 600, 382}));
    EXPECT_THROW(v.Left(INT32_MAX), Fault);
    EXPECT_EQ(v.rect(), (Rect{582, 0, 600, 382})) << "a failed move changes nothing";
}

}  // namespace
}  // namespace marlwick

namespace marlwick {
namespace {

TEST(ScrollBar, PartsTileTheBarAndFollowTheValue) {
    ScrollBar bar(ScrollOrientation::Vertical);
    bar.Height(382);
    bar.Max(99);
    bar.Min(1);
    EXPECT_EQ(bar.partRect(ScrollPart::DecrementButton), (Rect{0, 0, 18, 18}));
    EXPECT_EQ(bar.partRect(ScrollPart::IncrementButton), (Rect{0, 364, 18, 382}));
    EXPECT_EQ(bar.partRect(ScrollPart::Thumb), (Rect{0, 18, 18, 36})) << "at the minimum";
    bar.Value(99);
    EXPECT_EQ(bar.partRect(ScrollPart::Thumb), (Rect{0, 346, 18, 364})) << "at the maximum";
    bar.Value(50);
    const Rect thumb = bar.partRect(ScrollPart::Thumb);
    EXPECT_EQ(bar.partRect(ScrollPart::TrackBefore), (Rect{0, 18, 18, thumb.top}));
    EXPECT_EQ(bar.partRect(ScrollPart::TrackAfter), (Rect{0, thumb.bottom, 18, 364}));
    // Every pixel of the bar belongs to exactly one part.
    for (int32_t y = 0; y < 382; ++y) {
        int owners = 0;
        for (ScrollPart part : {ScrollPart::DecrementButton, ScrollPart::TrackBefore, ScrollPart::Thumb,
                                ScrollPart::TrackAfter, ScrollPart::IncrementButton})
            owners += bar.partRect(part).contains({9, y}) ? 1 : 0;
        ASSERT_EQ(owners, 1) << "y " << y;
    }
    EXPECT_EQ(bar.partAt({9, 5}), ScrollPart::DecrementButton);
    EXPECT_EQ(bar.partAt({9, thumb.top}), ScrollPart::Thumb);
    EXPECT_EQ(bar.partAt({18, 5}), ScrollPart::None) << "right edge is outside";
}

TEST(ScrollBar, ShortBarHasNoThumb) {
    ScrollBar bar(ScrollOrientation::Horizontal);
    bar.Width(30);
    EXPECT_EQ(bar.partRect(ScrollPart::DecrementButton), (Rect{0, 0, 15, 18}));
    EXPECT_EQ(bar.partRect(ScrollPart::IncrementButton), (Rect{15, 0, 30, 18}));
    EXPECT_TRUE(bar.partRect(ScrollPart::Thumb).isEmpty());
}

}  // namespace
}  // namespace marlwick
