#include "host/XDisplayCheck.h"

#include <X11/Xlib.h>

namespace marlwick::host {

bool xDisplayReachable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace marlwick::host
