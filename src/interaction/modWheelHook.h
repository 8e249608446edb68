#pragma once
// The way in for the host's mouse wheel: the control does not watch its
// window's messages, so a host that wants the wheel catches it and calls
// MouseWheel with the pointer's screen position.
#include <cstdint>

#include "platform/container/ControlSurface.h"
#include "platform/window/Window.h"
#include "support/Bool16.h"

namespace marlwick {

// What MouseWheel returns when something fails outside its window test.
inline constexpr int32_t kMouseWheelFailed = static_cast<int32_t>(0x80004005u);

namespace modWheelHook {
// True (-1) when the screen point lies in the window's rectangle, all four
// edges counted inside. Raises a fault when the window's rectangle cannot be
// had.
Bool16 IsPointOverWindow(HWND hWnd, int32_t x, int32_t y);
}  // namespace modWheelHook

// Gives the focus to a visible, enabled list under the pointer. It never
// scrolls the grid. Returns 0, or kMouseWheelFailed when reading the child
// windows, a child's state or moving the focus fails.
int32_t MouseWheel(ControlSurface& surface, int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos);

}  // namespace marlwick
