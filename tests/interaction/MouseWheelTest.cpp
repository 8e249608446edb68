// The host's wheel: MouseWheel gives the focus to a visible, enabled list
// under the pointer (screen pixels, all four edges inside) and changes
// nothing else; it never scrolls the grid.
#include <gtest/gtest.h>

#include "interaction/modWheelHook.h"
#include "state/GridState.h"
#include "support/Fault.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class MouseWheelTest : public PaintFixture {
protected:
    int32_t wheelAt(int32_t x, int32_t y) { return grid.MouseWheel(0, -120, host.screenLeft() + x, host.screenTop() + y); }
};

TEST_F(MouseWheelTest, OverTheGridOrABarNothingChanges) {
    load(numberedLines(100, 8));
    paint();
    host.press(300, 200);
    ASSERT_TRUE(host.window("VScroll1").visible);
    for (const Point p : {Point{300, 200}, Point{300, 10}, Point{590, 100}, Point{100, 390}, Point{20, 20}}) {
        EXPECT_EQ(wheelAt(p.x, p.y), 0);
        EXPECT_EQ(g.m_iTopRow, 0);
        EXPECT_EQ(host.focusedWindow(), "Tabulon") << p.x << ", " << p.y;
    }
}

// A visible list always holds the focus once opened, so the move shows when
// the list is made visible without it.
TEST_F(MouseWheelTest, OverAListItTakesTheFocusUpToItsRightAndBottomEdges) {
    load(numberedLines(5, 3));
    host.press(300, 200);
    ListBox& list = container.List1();
    list.Left(295);
    list.Top(44);
    list.Visible(true);
    struct Case {
        Point at;
        bool takes;
    };
    for (const Case c : {Case{{295, 44}, true}, Case{{295 + 106, 44 + 93}, true}, Case{{295 + 107, 60}, false},
                         Case{{300, 44 + 94}, false}, Case{{294, 60}, false}}) {
        host.press(500, 300);  // back to the surface
        list.Visible(true);
        EXPECT_EQ(wheelAt(c.at.x, c.at.y), 0);
        EXPECT_EQ(host.focusedWindow(), c.takes ? "List1" : "Tabulon") << c.at.x << ", " << c.at.y;
    }
}

TEST_F(MouseWheelTest, ADisabledListEndsTheWalkWithoutTheFocus) {
    load(numberedLines(5, 3));
    host.press(300, 200);
    ListBox& list2 = container.List2();
    ListBox& list1 = container.List1();
    for (ListBox* list : {&list2, &list1}) {
        list->Left(200);
        list->Top(100);
        list->Visible(true);
    }
    list2.Enabled(false);  // first in the walk
    EXPECT_EQ(wheelAt(250, 150), 0);
    EXPECT_EQ(host.focusedWindow(), "Tabulon") << "List1 beneath is not reached";
}

TEST_F(MouseWheelTest, AWindowThatIsGoneIsNotOver) {
    HWND gone;
    {
        ListBox list(10, 10, "Gone");
        gone = list.hWnd();
    }
    EXPECT_THROW(modWheelHook::IsPointOverWindow(gone, 0, 0), Fault);
    EXPECT_EQ(modWheelHook::IsPointOverWindow(container.List1().hWnd(), host.screenLeft(), host.screenTop()), kTrue);
}

}  // namespace
}  // namespace marlwick::test
