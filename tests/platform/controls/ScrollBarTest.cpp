/*
 * Checks the scroll bar's arithmetic directly, with no window or painter: how the value is held
 * between Min and Max, and how value, range and page turn into part rectangles. The tests set up a
 * bar, then read back its value, the count of onChange calls or partRect. Many numbers rest on the
 * 18 pixel thickness: a bar 382 long has an 18 pixel arrow at both ends and a track of 346 between
 * 18 and 364. Several cases use the ends of the 32-bit range, where a plain 32-bit difference
 * would overflow.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/controls/ScrollBar.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

TEST(ScrollBar, ValueStaysInItsRangeAndReportsChanges) {
    ScrollBar bar(ScrollOrientation::Vertical);
    int changes = 0;
    bar.onChange = [&] { ++changes; };
    // The starting value, 0, fits under a maximum of 99, so Max raises nothing here; Min(1) then
    // moves the value to 1 and accounts for the single change.
    bar.Max(99);
    bar.Min(1);
    EXPECT_EQ(bar.Value(), 1) << "narrowing the range pulls the value in";
    EXPECT_EQ(changes, 1);

    bar.Value(40);
    bar.Value(40);
    EXPECT_EQ(changes, 2) << "setting the same value raises nothing";

    // A range setter clamps the value, but the value setter throws instead of clamping. 100 and 0
    // lie one past either end of 1..99.
    EXPECT_THROW(bar.Value(100), Fault);
    EXPECT_THROW(bar.Value(0), Fault);
    EXPECT_EQ(bar.Value(), 40) << "a refused value changes nothing";
    EXPECT_EQ(changes, 2);
}

TEST(ScrollBar, RangeAndValueTakeAnySigned32BitNumber) {
    ScrollBar bar(ScrollOrientation::Vertical);
    int changes = 0;
    bar.onChange = [&] { ++changes; };
    // Widening the range around 0 leaves the value alone, so the two changes counted below come
    // from the two Value calls.
    bar.Max(INT32_MAX);
    bar.Min(INT32_MIN);
    EXPECT_EQ(bar.Max(), INT32_MAX);
    EXPECT_EQ(bar.Min(), INT32_MIN);
    bar.Value(INT32_MIN);
    EXPECT_EQ(bar.Value(), INT32_MIN);
    bar.Value(INT32_MAX);
    EXPECT_EQ(bar.Value(), INT32_MAX);
    EXPECT_EQ(changes, 2);

    // A hundred thousand lines: the last one can be reached.
    bar.Min(0);
    // Min(0) keeps INT32_MAX in range; this call is the one that pulls the value down and raises
    // the third change.
    bar.Max(100000);
    EXPECT_EQ(bar.Value(), 100000) << "narrowing pulls the value in";
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(bar.Value(100001), Fault);
    EXPECT_EQ(bar.Value(), 100000);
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
    // The right edge would be INT32_MAX + 18, more than a 32-bit coordinate holds, so the move has
    // to be refused before any field is altered.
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
    // 50 is midway through 1..99, (50 - 1) / 98, so there is track on both sides of the thumb and
    // neither track part is empty.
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
    // Rectangles leave out their bottom and right edges: the row thumb.top belongs to the thumb,
    // not to the track that ends there.
    EXPECT_EQ(bar.partAt({9, thumb.top}), ScrollPart::Thumb);
    EXPECT_EQ(bar.partAt({18, 5}), ScrollPart::None) << "right edge is outside";
}

// With a page of 1 the thumb has its least length, 18, which leaves 2147483647 - 36 - 18 =
// 2147483593 pixels of travel for 4294967295 steps, about half a pixel a step.
TEST(ScrollBar, TheThumbCrossesTheWhole32BitRangeOnTheLongestBar) {
    ScrollBar bar(ScrollOrientation::Vertical);
    bar.Height(INT32_MAX);
    bar.Max(INT32_MAX);
    bar.Min(INT32_MIN);
    const Rect dec = bar.partRect(ScrollPart::DecrementButton);
    const Rect inc = bar.partRect(ScrollPart::IncrementButton);
    const auto span = static_cast<double>(inc.top - dec.bottom - bar.partRect(ScrollPart::Thumb).height64());

    bar.Value(INT32_MIN);
    EXPECT_EQ(bar.partRect(ScrollPart::Thumb).top, dec.bottom);
    bar.Value(INT32_MAX);
    EXPECT_EQ(bar.partRect(ScrollPart::Thumb).bottom, inc.top);
    bar.Value(0);
    EXPECT_NEAR(bar.partRect(ScrollPart::Thumb).top - dec.bottom, span / 2, 1.0) << "0 lies half way";
    // Half a pixel short of the end must round down, not to nearest; otherwise the thumb would
    // touch the arrow before the value reaches its maximum.
    bar.Value(INT32_MAX - 1);
    EXPECT_LT(bar.partRect(ScrollPart::Thumb).bottom, inc.top) << "one short of the end is a pixel short";
}

// The thumb's share of the track is the page's share of range + page.
struct ThumbCase {
    int32_t min, max, page;
    int64_t length;  // of a track 346 long
    const char* what;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ThumbCase's namespace;
// failures then name the case instead of dumping its bytes.
void PrintTo(const ThumbCase& c, std::ostream* os) { *os << c.what; }

class ThumbLength : public ::testing::TestWithParam<ThumbCase> {};

// The length is track * page / (range + page), rounded down, and never below 18. For 0..300 with a
// page of 100 that is 346 * 100 / 400 = 86.5, giving 86.
TEST_P(ThumbLength, IsThePagesShare) {
    const ThumbCase& c = GetParam();
    ScrollBar bar(ScrollOrientation::Vertical);
    bar.Height(382);
    bar.Max(c.max);
    bar.Min(c.min);
    bar.LargeChange(c.page);
    EXPECT_EQ(bar.partRect(ScrollPart::Thumb).height64(), c.length) << c.what;
    // Wherever the value puts it, the thumb stays inside the track.
    for (const int32_t v : {c.min, c.max}) {
        bar.Value(v);
        const Rect thumb = bar.partRect(ScrollPart::Thumb);
        EXPECT_GE(thumb.top, 18) << c.what;
        EXPECT_LE(thumb.bottom, 364) << c.what;
    }
}

// For 1..99 with a page of 1 the share is 346 / 99, about 3, so the minimum of 18 applies. The
// last row's range + page exceeds 32 bits, and 99..0 needs the distance between the ends, not max
// - min.
INSTANTIATE_TEST_SUITE_P(
    ScrollBar, ThumbLength,
    ::testing::Values(ThumbCase{0, 100, 100, 173, "a page as long as the range: half the track"},
                      ThumbCase{0, 300, 100, 86, "a page a third of the range: a quarter"},
                      ThumbCase{1, 99, 1, 18, "never shorter than the bar is thick"},
                      ThumbCase{5, 5, 1, 346, "no range: the whole track"},
                      ThumbCase{99, 0, 99, 173, "a reversed range the same"},
                      ThumbCase{0, 10, INT32_MAX, 345, "a huge page: nearly the whole track"},
                      ThumbCase{INT32_MIN, INT32_MAX, INT32_MAX, 115, "the widest range and page: a third"}));

TEST(ScrollBar, StepsBelowOneAreRefused) {
    ScrollBar bar(ScrollOrientation::Horizontal);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    bar.SmallChange(3);
    bar.LargeChange(40);
    // 0 and the negatives guard the lower limit of 1; the earlier steps, 3 and 40, must survive
    // the refusals.
    EXPECT_THROW(bar.SmallChange(0), Fault);
    EXPECT_THROW(bar.LargeChange(-1), Fault);
    EXPECT_THROW(bar.LargeChange(INT32_MIN), Fault);
    EXPECT_EQ(bar.SmallChange(), 3);
    EXPECT_EQ(bar.LargeChange(), 40);
}

// Two full arrows need 36 pixels. At 30 they share the length, 15 apiece, which leaves no track
// for a thumb.
TEST(ScrollBar, ShortBarHasNoThumb) {
    ScrollBar bar(ScrollOrientation::Horizontal);
    bar.Width(30);
    EXPECT_EQ(bar.partRect(ScrollPart::DecrementButton), (Rect{0, 0, 15, 18}));
    EXPECT_EQ(bar.partRect(ScrollPart::IncrementButton), (Rect{15, 0, 30, 18}));
    EXPECT_TRUE(bar.partRect(ScrollPart::Thumb).isEmpty());
}

}  // namespace
}  // namespace marlwick
