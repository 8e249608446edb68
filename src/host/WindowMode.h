#pragma once
// The host in a window: a Qt application around the grid's widget.
#include <string>
#include <vector>

#include "host/CommandLine.h"

namespace marlwick::host {

// A window can be opened here: a display is there, or the environment names
// a Qt platform.
bool windowAvailable();
// What a window run starts from and ends with.
struct WindowRun {
    // The grid's form storage to start from; what it holds at the end.
    std::string storedProperties;
    // Why the --form file was refused at start, shown once the window is
    // open ("" when it was read).
    std::string formError;
    // The imports written, each "2 records into o.csv".
    std::vector<std::string> imported;
};

// The program's exit status.
int runWindow(const Options& options, WindowRun& run);

}  // namespace marlwick::host
