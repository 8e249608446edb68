// Scrolling a long file as a person does: the thumb dragged to the end, the
// keys on a focused bar, and the last line checked with the mouse.
#include <gtest/gtest.h>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class ScrollingTest : public PaintFixture {
protected:
    // A point of a bar's part in the surface's client pixels.
    static Point centreOf(const ScrollBar& bar, ScrollPart part) {
        const Rect r = bar.partRect(part);
        return {bar.Left() + (r.left + r.right) / 2, bar.Top() + (r.top + r.bottom) / 2};
    }
};

TEST_F(ScrollingTest, AHundredThousandLinesToTheLastByThumbAndKeys) {
    load(numberedLines(100000, 2));
    paint();
    ScrollBar& bar = container.VScroll1();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Max(), 99999);

    // The thumb dragged far below the bar: the grid follows on release only.
    const Point thumb = centreOf(bar, ScrollPart::Thumb);
    host.mouseDown(kLeftButton, 0, static_cast<float>(thumb.x), static_cast<float>(thumb.y));
    host.mouseMove(kLeftButton, 0, static_cast<float>(thumb.x - 200), 5000);
    EXPECT_EQ(g.m_iTopRow, 0) << "not while dragging";
    host.mouseUp(kLeftButton, 0, static_cast<float>(thumb.x - 200), 5000);
    EXPECT_EQ(g.m_iTopRow, 99999);
    EXPECT_EQ(host.focusedWindow(), "VScroll1");

    // The last line is now the first shown: its check box is under y 46..68.
    host.press(175, 50);
    EXPECT_FALSE(grid.GetChecked(99999));
    EXPECT_EQ(grid.CheckedRowsCount(), 99999);

    const Point arrow = centreOf(bar, ScrollPart::DecrementButton);
    host.press(static_cast<float>(arrow.x), static_cast<float>(arrow.y));  // back to the bar
    EXPECT_EQ(g.m_iTopRow, 99998);
    host.key(36);  // Home
    EXPECT_EQ(g.m_iTopRow, 0);
    host.key(34);  // Page Down: the rows shown whole
    EXPECT_EQ(g.m_iTopRow, g.m_iVisibleRows);
    host.key(35);  // End
    EXPECT_EQ(g.m_iTopRow, 99999);
    EXPECT_TRUE(showsText(host.snapshot(), "r99999c0", Rect{192, 47, 297, 70}, DT_WORD_ELLIPSIS, kWhite,
                          Rect{191, 47, 294, 68}));
}

TEST_F(ScrollingTest, ColumnsToTheFarEndByTheTrack) {
    load(numberedLines(3, 40));
    paint();
    ScrollBar& bar = container.HScroll1();
    ASSERT_TRUE(bar.Visible());
    int32_t presses = 0;
    while (g.m_iLeftCol < 40 && presses < 100) {
        const Rect track = bar.partRect(ScrollPart::TrackAfter);
        ASSERT_FALSE(track.isEmpty()) << "after " << presses << " presses";
        host.press(static_cast<float>(bar.Left() + track.right - 2), static_cast<float>(bar.Top() + 9));
        ++presses;
    }
    EXPECT_EQ(g.m_iLeftCol, 40) << "the far end shows no column";
    EXPECT_GT(presses, 1) << "a page at a time";
}

}  // namespace
}  // namespace marlwick::test
