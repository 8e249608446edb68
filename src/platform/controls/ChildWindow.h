#pragma once
// What every child control of the surface has: a place in the parent's client
// pixels, visibility and an enabled state. A move or resize that would take an
// edge past 32 bits raises a fault and changes nothing.
#include <cstdint>

#include "platform/Geometry.h"

namespace marlwick {

class ChildWindow {
public:
    int32_t Left() const { return m_rect.left; }
    int32_t Top() const { return m_rect.top; }
    int32_t Width() const { return static_cast<int32_t>(m_rect.width64()); }
    int32_t Height() const { return static_cast<int32_t>(m_rect.height64()); }
    void Left(int32_t value);
    void Top(int32_t value);
    const Rect& rect() const { return m_rect; }

    bool Visible() const { return m_visible; }
    void Visible(bool value) { m_visible = value; }
    bool Enabled() const { return m_enabled; }
    void Enabled(bool value) { m_enabled = value; }

protected:
    ChildWindow(int32_t width, int32_t height) : m_rect{0, 0, width, height} {}
    ~ChildWindow() = default;

    void setWidth(int32_t value);
    void setHeight(int32_t value);

private:
    Rect m_rect;
    bool m_visible = false;
    bool m_enabled = true;
};

}  // namespace marlwick
