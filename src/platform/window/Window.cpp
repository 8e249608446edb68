/*
 * Keeps a window's rectangle, visibility, enabled state and focus, and maps handles back to live
 * windows through a process-wide registry. A window enters the registry on construction and leaves
 * it on destruction. While it is attached to a window system, focus is held there and the system
 * is told when the window is hidden or disabled; otherwise the window tracks focus in a flag of
 * its own.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/window/WindowSystem.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// Live windows by handle. Handles count up and are never reused, so a handle
// of a window that is gone finds nothing.
struct Registry {
    // Guards both the counter and the map.
    std::mutex lock;
    uint64_t next = 1;
    std::unordered_map<uint64_t, Window*> windows;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Negative sizes become 0 here, whereas the setters require a value that is not negative.
Window::Window(std::string_view name, int32_t width, int32_t height)
    : m_name(name), m_rect{0, 0, std::max(width, 0), std::max(height, 0)} {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    m_handle = HWND(r.next++);
    r.windows.emplace(m_handle.value, this);
}

Window::~Window() {
    if (m_system) m_system->detach(*this);
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.windows.erase(m_handle.value);
}

void Window::Left(int32_t value) {
    // The width is read before the left edge changes; storing the edge first would resize the
    // window instead of moving it.
    const int32_t right = checkedAdd(value, Width());
    m_rect.left = value;
    m_rect.right = right;
}

void Window::Top(int32_t value) {
    const int32_t bottom = checkedAdd(value, Height());
    m_rect.top = value;
    m_rect.bottom = bottom;
}

void Window::setWidth(int32_t value) {
    require(value >= 0, "negative width");
    m_rect.right = checkedAdd(m_rect.left, value);
}

void Window::setHeight(int32_t value) {
    require(value >= 0, "negative height");
    m_rect.bottom = checkedAdd(m_rect.top, value);
}

void Window::setBorder(int32_t pixels) { m_border = std::max(pixels, 0); }

Rect Window::clientRect() const {
    // The border is taken off both sides: width 100 with border 3 leaves 94, and width 4 leaves 0
    // rather than -2.
    const int32_t w = std::max(Width() - 2 * m_border, 0);
    const int32_t h = std::max(Height() - 2 * m_border, 0);
    return {0, 0, w, h};
}

void Window::Visible(bool value) {
    if (value == m_visible) return;
    // The flag is stored before the system is told, so reachable() already returns false during
    // that call.
    m_visible = value;
    if (!value && m_system) m_system->windowHidden(*this);
}

// Disabling takes the same path as hiding, since either makes the window unreachable.
void Window::Enabled(bool value) {
    if (value == m_enabled) return;
    m_enabled = value;
    if (!value && m_system) m_system->windowHidden(*this);
}

void Window::SetFocus() {
    if (m_system) {
        m_system->setFocus(this);
        return;
    }
    m_ownFocus = true;
}

bool Window::hasFocus() const { return m_system ? m_system->focus() == this : m_ownFocus; }

void Window::focusLost(Window* gaining) {
    if (m_system) {
        if (m_system->focus() == this) m_system->setFocus(gaining);
        return;
    }
    if (!m_ownFocus) return;
    // Cleared before the callback, so hasFocus() is already false inside it and a nested
    // focusLost() returns at once.
    m_ownFocus = false;
    onFocusLost(gaining);
}

// Walks up from `other` through its parents. A window holds itself, and nullptr is held by none.
bool Window::holds(const Window* other) const {
    for (const Window* w = other; w; w = w->m_parent)
        if (w == this) return true;
    return false;
}

// One hidden or disabled ancestor is enough to make the window unreachable.
bool Window::reachable() const {
    for (const Window* w = this; w; w = w->m_parent)
        if (!w->m_visible || !w->m_enabled) return false;
    return true;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect) {
    if (!rect) return FALSE;
    Window* window = nullptr;
    {
        Registry& r = registry();
        const std::lock_guard guard(r.lock);
        const auto it = r.windows.find(hWnd.value);
        if (it == r.windows.end()) return FALSE;
        window = it->second;
    }
    // The result goes through a local, so the caller's rectangle is written only on success. A
    // window without a system has no screen position and gives FALSE.
    Rect out;
    if (!window->system() || !window->system()->screenRect(*window, out)) return FALSE;
    *rect = out;
    return TRUE;
}

}  // namespace marlwick
