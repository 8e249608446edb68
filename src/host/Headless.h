#pragma once
// The host without a window: the start-up's lines on standard error, then
// the script (if any), then the import to --out (if given).
#include "host/CommandLine.h"
#include "host/Session.h"

namespace marlwick::host {

// The program's exit status (host/ExitStatus.h).
int runHeadless(Session& session, const Options& options);

// SIGINT and SIGTERM while an import runs cancel it (the old output stays as
// it was) rather than end the process there; at other times they end it as
// ever. Once its commit has begun they come too late and are dropped: the
// import is done and reported so. The signal that cancelled one, or 0.
ImportCancel& signalCancel();
int cancellingSignal();

}  // namespace marlwick::host
