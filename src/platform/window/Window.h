#pragma once
// A window: a handle, a place in its parent's client pixels, a border, its
// visibility and enabled state, and the input it receives. The window system
// (WindowSystem.h) routes mouse, key, focus and timer input to windows, one
// message at a time; a window on its own (no system) keeps a focus flag of
// its own, so a control's model can be driven without one.
//
// A move or resize that would take an edge past 32 bits raises a fault and
// changes nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Input.h"
#include "platform/Geometry.h"
#include "platform/gdi/GdiTypes.h"

namespace marlwick {

namespace window_detail {
struct WindowTag {};
}  // namespace window_detail
using HWND = Handle<window_detail::WindowTag>;

class WindowSystem;

// Mouse buttons, shift states and virtual-key codes are the public ones
// (marlwick/Input.h); a key press reports Escape as the character 27 too.

// A mouse message: the button (the one that changed for a press or release,
// those held for a move), the modifier keys, and the position in the
// receiving window's client pixels, fractions kept.
struct MouseInput {
    int16_t button = 0;
    int16_t shift = 0;
    float x = 0;
    float y = 0;
};

class Window {
public:
    Window(std::string_view name, int32_t width, int32_t height);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return m_name; }
    // Unique while the window lives; a handle of a window that is gone fails
    // every call that takes it.
    HWND hWnd() const { return m_handle; }
    Window* parent() const { return m_parent; }
    WindowSystem* system() const { return m_system; }
    const std::vector<Window*>& children() const { return m_children; }

    // --- Place, in the parent's client pixels ---
    int32_t Left() const { return m_rect.left; }
    int32_t Top() const { return m_rect.top; }
    int32_t Width() const { return static_cast<int32_t>(m_rect.width64()); }
    int32_t Height() const { return static_cast<int32_t>(m_rect.height64()); }
    void Left(int32_t value);
    void Top(int32_t value);
    const Rect& rect() const { return m_rect; }
    // A new size, the top-left corner kept; a fault for a negative one.
    void resize(int32_t width, int32_t height) {
        setWidth(width);
        setHeight(height);
    }
    // The border's thickness; the client area lies inside it.
    int32_t border() const { return m_border; }
    void setBorder(int32_t pixels);
    // The client area in the window's own pixels, origin at its top-left.
    Rect clientRect() const;

    bool Visible() const { return m_visible; }
    // Hiding the window that has the focus, or one holding it, moves the
    // focus to the parent.
    void Visible(bool value);
    bool Enabled() const { return m_enabled; }
    // Disabling works the same way; a disabled window and its children get
    // no mouse or keyboard input.
    void Enabled(bool value);

    // --- Focus ---
    void SetFocus();
    bool hasFocus() const;
    // The focus left this window (to `gaining`, or to another application
    // when null): delivered once, after the move.
    void focusLost(Window* gaining = nullptr);

    // --- Input, delivered by the window system ---
    virtual void onMouseDown(const MouseInput&) {}
    virtual void onMouseUp(const MouseInput&) {}
    virtual void onMouseMove(const MouseInput&) {}
    virtual void onClick() {}
    virtual void onDblClick() {}
    virtual void onKeyDown(int16_t /*keyCode*/, int16_t /*shift*/) {}
    virtual void onKeyPress(int16_t& /*keyAscii*/) {}
    virtual void onKeyUp(int16_t /*keyCode*/, int16_t /*shift*/) {}
    // The wheel turned over the window that has the focus; `rotation` in
    // the platform's units, positive away from the person (120 a notch).
    virtual void onWheel(int32_t /*rotation*/) {}
    virtual void onTimer(int32_t /*id*/) {}
    virtual void onFocus() {}
    virtual void onFocusLost(Window* /*gaining*/) {}
    // Whether a press on the window gives it the focus.
    virtual bool takesFocus() const { return true; }
    // Whether the window tells a double click from a second press. One that
    // does not (a scroll bar, whose every press steps it) receives the
    // double click as a press where the first one was.
    virtual bool takesDoubleClicks() const { return true; }

    // True when `other` is this window or lies inside it.
    bool holds(const Window* other) const;
    // Visible and enabled, and so are all its parents.
    bool reachable() const;

protected:
    void setWidth(int32_t value);
    void setHeight(int32_t value);

private:
    friend class WindowSystem;

    std::string m_name;
    HWND m_handle;
    Rect m_rect;
    int32_t m_border = 0;
    bool m_visible = false;
    bool m_enabled = true;
    bool m_ownFocus = false;  // without a system
    Window* m_parent = nullptr;
    WindowSystem* m_system = nullptr;
    std::vector<Window*> m_children;  // bottom to top
};

// The window's rectangle in screen pixels, border included; FALSE for a
// handle of no window, or a window not on a screen.
BOOL GetWindowRect(HWND hWnd, RECT* rect);

}  // namespace marlwick
