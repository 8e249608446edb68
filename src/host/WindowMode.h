#pragma once
// The host in a window (SDL2, through HostWindow).
#include "host/CommandLine.h"
#include "host/Session.h"

namespace marlwick::host {

// A window can be opened here: a display is there.
bool windowAvailable();
// The program's exit status.
int runWindow(Session& session, const Options& options);

}  // namespace marlwick::host
