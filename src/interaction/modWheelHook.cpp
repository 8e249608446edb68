/*
 * Moves the focus to the list under the pointer, testing the surface's child windows in order
 * against a screen point.
 */
#include "interaction/modWheelHook.h"

#include "platform/controls/ListBox.h"
#include "support/Fault.h"

namespace marlwick {

Bool16 modWheelHook::IsPointOverWindow(HWND hWnd, int32_t x, int32_t y) {
    RECT r{};
    require(GetWindowRect(hWnd, &r) != 0, "GetWindowRect failed");
    return toBool16(r.left <= x && x <= r.right && r.top <= y && y <= r.bottom);
}

int32_t MouseWheel(ControlSurface& surface, int32_t /*MouseKeys*/, int32_t /*Rotation*/, int32_t Xpos, int32_t Ypos) {
    try {
        for (Window* child : surface.Controls()) {
            bool over = false;
            // A failure in this step leaves over false, so that child is passed by and the search
            // goes on.
            step([&] { over = modWheelHook::IsPointOverWindow(child->hWnd(), Xpos, Ypos) != 0 && child->Visible(); });
            if (!over) continue;
            if (dynamic_cast<ListBox*>(child) == nullptr) continue;  // a scroll bar: look further
            // The first list found ends the search even when it is disabled.
            if (child->Enabled()) child->SetFocus();
            break;
        }
        return 0;
    } catch (...) {
        return kMouseWheelFailed;
    }
}

}  // namespace marlwick
