#pragma once
// The way in behind the public headers, for the library's own host classes,
// tests, benchmarks and fuzzers. Never installed: a host sees only the
// documented members. It declares the parts and includes none of them, so
// that a file rebuilds only when what it uses changes: a file that reaches
// the control, the state or the container includes control/Control.h,
// state/GridState.h or platform/container/HeadlessContainer.h itself.
#include <memory>

#include "marlwick/HeadlessHost.h"
#include "marlwick/Tabulon.h"

namespace marlwick {

class Control;
class ControlSurface;
class HeadlessContainer;
struct GridState;

class TabulonAccess {
public:
    // A control living on a container's surface.
    static std::unique_ptr<Tabulon> create(ControlSurface& surface);
    static Control& control(Tabulon& grid);
    static ControlSurface& surface(Tabulon& grid);
    static GridState& state(Tabulon& grid);
    static HeadlessContainer& container(HeadlessHost& host);
};

}  // namespace marlwick
