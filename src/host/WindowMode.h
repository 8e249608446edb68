#pragma once
// The host in a window. Built only with the window library; without it the
// program says it has no window support.
#include "host/CommandLine.h"
#include "host/Session.h"

namespace marlwick::host {

// A window can be opened here: the build has windows and a display is there.
bool windowAvailable();
// Whether this build has window support at all.
bool windowSupported();
// The program's exit status.
int runWindow(Session& session, const Options& options);

}  // namespace marlwick::host
