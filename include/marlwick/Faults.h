#pragma once
// The faults the control goes on past. A fault (a bad index, an overflow, a
// failed platform call, an allocation that could not be met) abandons the
// step of a procedure that met it, or the public member it escaped from, and
// the control carries on: no exception reaches a host. A host that wants to
// see them (a debug build, a log, a test that no fault goes unnoticed) sets a
// listener, which hears each one as it is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace marlwick {

struct FaultReport {
    // What went wrong, in the fault's own words ("overflow", "no such line"),
    // or the message of a standard library exception.
    std::string_view message;
    // Where the control raised it: the source file and line. An empty file
    // for a failure of the standard library (an allocation, an index a
    // container refused), which says no more than where it was dropped.
    std::string_view file;
    uint32_t line = 0;
    // The step or public member abandoned for it.
    std::string_view droppedFile;
    uint32_t droppedLine = 0;
};

// Called at once, on the thread that met the fault, before the control goes
// on; faults met by several threads may be reported at the same time. The
// report's texts last for the call only. What the listener throws is dropped.
using FaultListener = std::function<void(const FaultReport&)>;

// Sets the process's one listener (an empty function: none, the default)
// and returns the one it replaces. Safe from any thread, a listener
// included; a report already under way finishes with the listener it began
// with.
FaultListener setFaultListener(FaultListener listener);

// The report as one line: "overflow (raised at src/render/Layout.cpp:17;
// dropped at src/control/Control.cpp:40)".
std::string describeFault(const FaultReport& report);

}  // namespace marlwick
