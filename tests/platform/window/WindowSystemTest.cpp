// The window system as the controls rely on it: input to the topmost window
// under the pointer, the capture, the focus and its loss, screen rectangles,
// and timers on a clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace marlwick {
namespace {

// Writes each event as a line of text into a log shared by all probes, so a single comparison
// checks the receiver, the coordinates and the order across windows. The log is held by reference
// and must outlive the probe.
struct Probe : Window {
    Probe(std::string_view name, int32_t w, int32_t h, std::vector<std::string>& out) : Window(name, w, h), log(out) {}
    void onMouseDown(const MouseInput& in) override { note("down", in); }
    void onMouseUp(const MouseInput& in) override { note("up", in); }
    void onMouseMove(const MouseInput& in) override { note("move", in); }
    void onKeyDown(int16_t code, int16_t) override { log.push_back(name() + " key " + std::to_string(code)); }
    // A null gaining means that no window of the application takes the focus.
    void onFocusLost(Window* gaining) override {
        log.push_back(name() + " lost focus to " + (gaining ? gaining->name() : std::string("nothing")));
    }
    void onTimer(int32_t id) override { log.push_back(name() + " timer " + std::to_string(id)); }
    void note(const char* what, const MouseInput& in) {
        log.push_back(name() + " " + what + " " + std::to_string(static_cast<int>(in.x)) + "," +
                      std::to_string(static_cast<int>(in.y)));
    }
    std::vector<std::string>& log;
};

class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest() {
        windows.setTopLevel(top, Point{100, 50});
        top.setBorder(1);
        windows.attach(surface, top);
        surface.Left(10);
        surface.Top(20);
        windows.attach(bar, surface);
        windows.attach(list, surface);  // above the bar
        // In the surface the bar covers x 180 to 198 over the full height, and the list x 150 to
        // 250 and y 30 to 120. So (190, 40) lies in both, (190, 150) only in the bar and (5, 5) in
        // neither.
        bar.Left(180);
        list.Left(150);
        list.Top(30);
        for (Window* w : {static_cast<Window*>(&top), static_cast<Window*>(&surface), static_cast<Window*>(&bar),
                          static_cast<Window*>(&list)})
            w->Visible(true);
    }
    // A press at a point of the surface's client area.
    void pressOnSurface(float x, float y) {
        // Input is posted in client coordinates of the top window, hence the surface's offset of
        // (10, 20) without the border. The events wait in the queue until pump delivers them.
        windows.postMouseDown(kLeftButton, 0, x + 10, y + 20);
        windows.postMouseUp(kLeftButton, 0, x + 10, y + 20);
        windows.pump();
    }

    // The order of these members matters: the probes keep a reference to log, and windows uses
    // queue and reads clock. Members are destroyed in reverse, so the probes go before the objects
    // declared above them.
    std::vector<std::string> log;
    int64_t clock = 0;
    MessageQueue queue;
    WindowSystem windows{queue, [this] { return clock; }};
    Probe top{"top", 402, 302, log};
    Probe surface{"surface", 300, 200, log};
    Probe bar{"bar", 18, 200, log};
    Probe list{"list", 100, 90, log};
};

TEST_F(WindowSystemTest, APressReachesTheTopmostWindowUnderItAndTakesTheFocus) {
    pressOnSurface(190, 40);  // the list lies over the bar there
    pressOnSurface(190, 150);
    pressOnSurface(5, 5);
    // The first press logs no loss, as no window had the focus yet. After that, the loss comes
    // before the press that caused it.
    EXPECT_EQ(log, (std::vector<std::string>{"list down 40,10", "list up 40,10", "list lost focus to bar",
                                             "bar down 10,150", "bar up 10,150", "bar lost focus to surface",
                                             "surface down 5,5", "surface up 5,5"}));
    EXPECT_EQ(windows.focus(), &surface);
}

TEST_F(WindowSystemTest, TheWindowPressedKeepsTheMouseUntilRelease) {
    windows.postMouseDown(kLeftButton, 0, 195, 170);  // the bar
    // Relative to the bar this is 20 - 10 - 180 = -170 and 25 - 20 = 5: a window holding the mouse
    // gets coordinates outside itself, even negative ones.
    windows.postMouseMove(kLeftButton, 0, 20, 25);    // over the surface, far off the bar
    windows.postMouseUp(kLeftButton, 0, 20, 25);
    windows.postMouseMove(0, 0, 20, 25);
    windows.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"bar down 5,150", "bar move -170,5", "bar up -170,5",
                                             "surface move 10,5"}))
        << "after the release the surface gets the move";

}

TEST_F(WindowSystemTest, ADisabledWindowAndItsChildrenGetNoInput) {
    // Only the surface is disabled, yet the press over the list is dropped too. Nor does a press
    // fall through to top, which writes to the same log.
    surface.Enabled(false);
    pressOnSurface(5, 5);
    pressOnSurface(190, 40);
    // No press gave a window the focus, so the key has no receiver.
    windows.postKeyDown(40, 0);
    windows.pump();
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowSystemTest, HidingOrDisablingTheFocusedWindowGivesTheFocusToItsParent) {
    list.SetFocus();
    list.Visible(false);
    EXPECT_EQ(windows.focus(), &surface);
    list.Visible(true);
    list.SetFocus();
    list.Enabled(false);
    EXPECT_EQ(windows.focus(), &surface);
    EXPECT_EQ(log, (std::vector<std::string>{"list lost focus to surface", "surface lost focus to list",
                                             "list lost focus to surface"}));
    // Enabled again first, so that being hidden is the only thing left to keep the focus away.
    list.Enabled(true);
    list.Visible(false);
    list.SetFocus();
    EXPECT_EQ(windows.focus(), &surface) << "a hidden window cannot take the focus";
}

TEST_F(WindowSystemTest, KeysGoToTheFocusAndTheFocusCanLeaveTheApplication) {
    list.SetFocus();
    windows.postKeyDown(38, 0);
    // All three events are queued before the pump, so the focus has to change in its turn between
    // the keys: the first still reaches the list, the second nobody.
    windows.postFocusAway();
    windows.postKeyDown(40, 0);
    windows.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"list key 38", "list lost focus to nothing"}));
    EXPECT_EQ(windows.focus(), nullptr);
}

// The top-level window stands at (100, 50) with a 1-pixel border; the
// surface at (10, 20) in its client area; the list at (150, 30) in the
// surface's.
TEST_F(WindowSystemTest, WindowRectanglesAreInScreenPixels) {
    RECT r{};
    ASSERT_TRUE(GetWindowRect(top.hWnd(), &r));
    EXPECT_EQ(r, (Rect{100, 50, 502, 352}));
    ASSERT_TRUE(GetWindowRect(surface.hWnd(), &r));
    // The parent's border shifts its children: 100 + 1 + 10 = 111 and 50 + 1 + 20 = 71. The size
    // is the surface's own 300 by 200.
    EXPECT_EQ(r, (Rect{111, 71, 411, 271}));
    ASSERT_TRUE(GetWindowRect(list.hWnd(), &r));
    // Offsets add up through the parents: 111 + 150 = 261 and 71 + 30 = 101.
    EXPECT_EQ(r, (Rect{261, 101, 361, 191}));
    HWND gone;
    {
        Probe temporary{"temporary", 1, 1, log};
        // The handle is kept beyond the life of its window, so the later call has to find out that
        // the window is gone.
        gone = temporary.hWnd();
        EXPECT_FALSE(GetWindowRect(gone, &r)) << "not on a screen";
    }
    EXPECT_FALSE(GetWindowRect(gone, &r)) << "a window that is gone";
    EXPECT_FALSE(GetWindowRect(HWND(), &r));
}

TEST_F(WindowSystemTest, TimersRunFromTheMessagePassWhenDue) {
    windows.setTimer(bar, 1, 400);
    windows.pump();
    clock = 399;
    windows.pump();
    EXPECT_TRUE(log.empty());
    // Reaching the due time exactly is enough; one unit earlier nothing fired.
    clock = 400;
    windows.pump();
    // The timer repeats without being set again: the second run is due 400 after the first.
    clock = 800;
    windows.pump();
    windows.killTimer(bar, 1);
    // Far past further due times, so a timer that was still alive would add a third line.
    clock = 5000;
    windows.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"bar timer 1", "bar timer 1"}));
}

}  // namespace
}  // namespace marlwick
