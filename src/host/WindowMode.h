#pragma once
// The host in a window: a Qt application around the grid's widget.
#include <string>

#include "host/CommandLine.h"

namespace marlwick::host {

// A window can be opened here: a display is there, or the environment names
// a Qt platform.
bool windowAvailable();
// The program's exit status; `storedProperties` is the grid's form storage
// to start from, and gets what it holds at the end.
int runWindow(const Options& options, std::string& storedProperties);

}  // namespace marlwick::host
