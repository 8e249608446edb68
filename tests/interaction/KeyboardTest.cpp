// The keyboard's current cell: the keys at the first and last line and
// column, the scrolling that keeps it in view, Space, F4 and Alt+Down, a
// press making a cell current, and the focus rectangle's pixels. Worked
// example layout: rows 23 high from y 46, 14 whole rows (400 - 46 - 18 over
// 23), columns 105 wide from x 190, three shown whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/GridState.h"
#include "support/EventLog.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class KeyboardTest : public PaintFixture {
protected:
    KeyboardTest() {
        host.setCurrentCellListener([this](int32_t line, int32_t col) { heard.emplace_back(line, col); });
        grid.KeyboardNavigation(true);
        grid.HasHeaders(true);
    }
    std::pair<int32_t, int32_t> current() const { return {grid.CurrentLine(), grid.CurrentColumn()}; }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

TEST_F(KeyboardTest, KeysAtTheEdgesMoveAndScroll) {
    struct Key {
        int16_t code;
        int16_t shift = 0;
    };
    struct Case {
        std::vector<Key> keys;
        int32_t line, col, top, left;
    };
    const Case cases[] = {
        {{{kKeyUp}}, 1, 0, 1, 0},
        {{{kKeyPageUp}}, 1, 0, 1, 0},
        {{{kKeyDown}, {kKeyDown}}, 3, 0, 1, 0},
        {{{kKeyPageDown}}, 15, 0, 2, 0},  // the last whole row at the bottom
        {{{kKeyEnd, kCtrlMask}}, 40, 0, 27, 0},
        {{{kKeyEnd, kCtrlMask}, {kKeyDown}}, 40, 0, 27, 0},
        {{{kKeyEnd, kCtrlMask}, {kKeyHome, kCtrlMask}}, 1, 0, 1, 0},
        {{{kKeyEnd}}, 1, 9, 1, 0 + 7},  // columns 7, 8, 9 shown whole
        {{{kKeyEnd}, {kKeyRight}}, 1, 9, 1, 7},
        {{{kKeyEnd}, {kKeyHome}}, 1, 0, 1, 0},
        {{{kKeyRight}, {kKeyRight}, {kKeyRight}}, 1, 3, 1, 1},
        {{{kKeyLeft}}, 1, -1, 1, 0},  // the employee column
        {{{kKeyLeft}, {kKeyLeft}}, 1, -1, 1, 0},
        {{{kKeyLeft}, {kKeyRight}}, 1, 0, 1, 0},
    };
    load(numberedLines(41, 10));
    for (const Case& c : cases) {
        container.VScroll1().Value(1);
        container.HScroll1().Value(0);
        host.press(200, 50);  // line 1, column 0, and the focus
        ASSERT_EQ(current(), (std::pair{1, 0}));
        std::string keys;
        for (const Key& k : c.keys) {
            host.key(k.code, k.shift);
            keys += std::to_string(k.code) + "/" + std::to_string(k.shift) + " ";
        }
        EXPECT_EQ(current(), (std::pair{c.line, c.col})) << keys;
        EXPECT_EQ(g.m_iTopRow, c.top) << keys;
        EXPECT_EQ(g.m_iLeftCol, c.left) << keys;
    }
}

TEST_F(KeyboardTest, APressMakesItsCellCurrentAndTheContainerHears) {
    load(numberedLines(10, 4));
    EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}})) << "the load's first data line";
    heard.clear();
    struct Case {
        Point at;
        int32_t line, col;
    };
    const Case cases[] = {
        {{420, 100}, 3, 2},  // a cell
        {{175, 130}, 4, 2},  // a check box: the line, the column kept
        {{20, 60}, 1, 2},    // a line number
        {{100, 80}, 2, -1},  // an employee cell
        {{300, 10}, 2, -1},  // a title: nothing
    };
    for (const Case& c : cases) {
        host.press(static_cast<float>(c.at.x), static_cast<float>(c.at.y));
        host.key(kKeyEscape);  // a list the press opened goes
        EXPECT_EQ(current(), (std::pair{c.line, c.col})) << c.at.x << ", " << c.at.y;
    }
    EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {4, 2}, {1, 2}, {2, -1}}));
}

// Where the rectangle is drawn every other pixel of its ring is inverted;
// nothing else changes, and without the focus it is gone.
TEST_F(KeyboardTest, TheFocusRectangleWhileTheSurfaceHasTheFocus) {
    load(numberedLines(10, 4));
    const Image before = paint();
    host.press(300, 75);  // line 2, column 1: x 295..399, y 69..91
    const Image focused = host.snapshot();
    const Rect ring{296, 70, 398, 90};
    int64_t inverted = 0;
    for (int32_t y = 0; y < before.height(); ++y)
        for (int32_t x = 0; x < before.width(); ++x) {
            const bool onRing = (x == ring.left || x == ring.right - 1) ? y >= ring.top && y < ring.bottom
                                : (y == ring.top || y == ring.bottom - 1) && x >= ring.left && x < ring.right;
            const bool dot = onRing && (x + y) % 2 == 0;
            if (dot) {
                ++inverted;
                ASSERT_EQ(focused.pixel(x, y), before.pixel(x, y) ^ 0xFFFFFFu) << x << ", " << y;
            } else {
                ASSERT_EQ(focused.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            }
        }
    EXPECT_EQ(inverted, (102 + 102 + 18 + 18) / 2);
    host.focusAway();
    EXPECT_EQ(host.snapshot().pixel(296, 70), before.pixel(296, 70));
}

TEST_F(KeyboardTest, SpaceFlipsTheCurrentDataLineAlone) {
    EventLog events;
    host.setEventSink(&events);
    grid.HasHeaders(false);
    load(numberedLines(10, 4));
    host.press(300, 50);  // line 0
    const int before = paints();
    host.key(kKeySpace);
    EXPECT_FALSE(grid.GetChecked(0));
    EXPECT_EQ(paints(), before) << "the box redrawn alone";
    EXPECT_TRUE(drawnAt(host.snapshot(), 173, 51, resourcePixels("#101")));
    EXPECT_EQ(events.only("Key"), (std::vector<std::string>{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0"}));
    host.key(kKeySpace);
    EXPECT_TRUE(grid.GetChecked(0));
    grid.HasHeaders(true);  // line 0, still current, is now the header line
    const int painted = paints();
    host.key(kKeySpace);
    EXPECT_TRUE(grid.GetChecked(0)) << "a header line's flag is left as it is";
    EXPECT_EQ(paints(), painted);
    host.key(kKeyDown);
    EXPECT_EQ(grid.CurrentLine(), 1) << "the keys move over data lines only";
}

TEST_F(KeyboardTest, F4AndAltDownOpenTheCurrentCellsListEscapeGivesTheKeysBack) {
    load(numberedLines(10, 4));
    grid.SetMapList("Date,Hours");
    host.press(300, 75);  // line 2, column 1
    host.key(kKeyF4);
    EXPECT_TRUE(host.window("List1").visible);
    EXPECT_EQ(host.window("List1").left, 295);
    EXPECT_EQ(g.m_iMapListCol, 1);
    host.key(kKeyEscape);
    EXPECT_EQ(host.focusedWindow(), "Tabulon");
    host.key(kKeyLeft);
    host.key(kKeyLeft);  // the employee column
    host.key(kKeyDown, kAltMask);
    EXPECT_TRUE(host.window("List2").visible);
    EXPECT_EQ(host.window("List2").top, 69) << "over line 2's employee cell";
    EXPECT_EQ(g.m_iEmpListRow, 2);
    host.key(kKeyEscape);
    EXPECT_FALSE(host.window("List2").visible);
    host.key(kKeyDown);
    EXPECT_EQ(current(), (std::pair{3, -1}));
}

TEST_F(KeyboardTest, OffTheKeysLeaveTheGridAlone) {
    grid.KeyboardNavigation(false);
    load(numberedLines(41, 10));
    host.press(300, 75);
    const int before = paints();
    for (const int16_t k : {kKeyDown, kKeyEnd, kKeyF4, kKeySpace})
        host.key(k);
    EXPECT_EQ(current(), (std::pair{1, 0})) << "kept, not moved";
    EXPECT_EQ(paints(), before);
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_TRUE(grid.GetChecked(2));
}

}  // namespace
}  // namespace marlwick::test
