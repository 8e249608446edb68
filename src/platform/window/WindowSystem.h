#pragma once
// The window system of one thread: the windows of one top-level window on a
// screen, the focus, the mouse capture, timers, and the routing of input.
//
// Input is posted to the message queue and dispatched one message at a time
// by the message pass (`pump`), as a screen delivers it:
//   - a mouse message goes to the topmost visible window under the point, or
//     to the window holding the capture: a window that received a press keeps
//     the mouse until every button is released. A window that is disabled,
//     or inside one, receives nothing.
//   - a press gives the window it reaches the focus first (if it takes the
//     focus), so whatever held the focus hears of its loss before the press.
//   - key messages go to the window that has the focus.
//   - a click and a double click go to the window that received the press.
//
// The focus moves synchronously (`setFocus`): the window that had it hears
// `onFocusLost(gaining)` once the move is made, the window that gets it
// `onFocus`. Hiding or disabling the focused window, or one that holds it,
// gives the focus to the parent.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace marlwick {

class WindowSystem {
public:
    // Milliseconds of a steady clock; a test can give its own.
    using Clock = std::function<int64_t()>;

    explicit WindowSystem(MessageQueue& queue, Clock clock = {});
    // Another clock from now on (an empty one: the steady clock).
    void setClock(Clock clock);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The top-level window and where its top-left corner lies on the screen.
    void setTopLevel(Window& top, Point screen);
    Window* topLevel() const { return m_top; }
    // Makes `child` a child of `parent`, above the children it already has.
    void attach(Window& child, Window& parent);
    // Takes a window out (its children with it); called by ~Window.
    void detach(Window& window);

    // --- Screen coordinates ---
    Point screenPosition() const { return m_screen; }
    void moveTopLevel(Point screen) { m_screen = screen; }
    // Where a window's client area starts on the screen; false when the
    // window is not in this system's tree.
    bool clientOrigin(const Window& window, Point& out) const;
    // The window's outer rectangle on the screen.
    bool screenRect(const Window& window, Rect& out) const;

    // --- Focus and capture ---
    Window* focus() const { return m_focus; }
    void setFocus(Window* window);
    Window* capture() const { return m_capture; }

    // --- Input, posted as the screen delivers it ---
    // Positions in the top-level window's client pixels.
    void postMouseDown(int16_t button, int16_t shift, float x, float y);
    void postMouseUp(int16_t button, int16_t shift, float x, float y);
    void postMouseMove(int16_t buttons, int16_t shift, float x, float y);
    void postClick();
    void postDblClick();
    void postKeyDown(int16_t keyCode, int16_t shift);
    void postKeyPress(int16_t keyAscii);
    void postKeyUp(int16_t keyCode, int16_t shift);
    void postWheel(int32_t rotation);
    // The top-level window loses the focus to another application.
    void postFocusAway();

    // The topmost visible window under a point of the top-level client area,
    // and the point in that window's client pixels.
    Window* windowAt(float x, float y, float& localX, float& localY) const;

    // --- Timers ---
    // Calls `window.onTimer(id)` every `intervalMs` from now on, from the
    // message pass, until killed; setting it again restarts it.
    void setTimer(Window& window, int32_t id, int32_t intervalMs);
    void killTimer(Window& window, int32_t id);
    int64_t now() const;
    // Milliseconds until the message pass has work: 0 when a message waits
    // or a timer is due, else the time left to the nearest timer; nothing
    // when neither, so a host's own event loop may sleep until input comes.
    std::optional<int64_t> msUntilWork() const;

    // The message pass: runs the timers that are due, then the messages
    // that were pending when it was called.
    void pump();
    MessageQueue& queue() { return m_queue; }

    // Kept up to date by Window.
    void windowHidden(Window& window);

private:
    struct Timer {
        Window* window;
        int32_t id;
        int32_t interval;
        int64_t due;
    };

    void deliverMouse(int kind, int16_t button, int16_t shift, float x, float y);
    Window* topmostAt(Window& parent, float x, float y, float& localX, float& localY) const;
    bool toLocal(const Window& window, float x, float y, float& localX, float& localY) const;
    void runTimers();

    MessageQueue& m_queue;
    Clock m_clock;
    Window* m_top = nullptr;
    Point m_screen;
    Window* m_focus = nullptr;
    Window* m_capture = nullptr;
    Window* m_pressed = nullptr;  // the window the last press reached, for its click
    struct Press {
        int16_t button = 0;
        int16_t shift = 0;
        float x = 0;  // in the top-level window's client pixels
        float y = 0;
    };
    Press m_lastPress;  // where a double click presses a window that takes none
    int16_t m_buttons = 0;
    std::vector<Timer> m_timers;
};

}  // namespace marlwick
