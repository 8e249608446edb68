#pragma once
// Whether the X server DISPLAY names answers. Apart from the window mode:
// Xlib's macros (Bool, Status, KeyPress) clash with Qt's names and ours.

namespace marlwick::host {

bool xDisplayReachable();

}  // namespace marlwick::host
