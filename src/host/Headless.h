#pragma once
// The host without a window: the start-up's lines on standard error, then
// the script (if any), then the import to --out (if given).
#include "host/CommandLine.h"
#include "host/Session.h"

namespace marlwick::host {

// The program's exit status.
int runHeadless(Session& session, const Options& options);

}  // namespace marlwick::host
