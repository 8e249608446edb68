// The window mode of a build without the window library.
#include <cstdio>
#include <cstdlib>

#include "host/WindowMode.h"

namespace marlwick::host {

bool windowSupported() { return false; }

// A display is there, though this build cannot use it: the program says so
// rather than quietly running headless.
bool windowAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

int runWindow(Session&, const Options&) {
    std::fprintf(stderr, "marlwick-host: this build has no window support (run with --headless)\n");
    return 1;
}

}  // namespace marlwick::host
