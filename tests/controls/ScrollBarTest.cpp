/*
 * Checks that a scroll bar keeps its value inside Min and Max, calls onChange only for a real
 * change, and throws Fault on a bad value, limit or position while its old state stays readable.
 */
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
    // The value starts below 1, so raising Min moves it to 1 and raises the single change counted
    // here; Max(99) raised none.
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
