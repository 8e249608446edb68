#pragma once
// The way in behind the public headers, for the library's own host classes,
// tests, benchmarks and fuzzers. Never installed: a host sees only the
// documented members.
#include <memory>

#include "control/Control.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/Tabulon.h"
#include "platform/container/HeadlessContainer.h"
#include "state/GridState.h"

namespace marlwick {

class Tabulon::Impl final : public Control {
public:
    using Control::Control;
};

class TabulonAccess {
public:
    // A control living on a container's surface.
    static std::unique_ptr<Tabulon> create(ControlSurface& surface) {
        return std::unique_ptr<Tabulon>(new Tabulon(std::make_unique<Tabulon::Impl>(surface)));
    }
    static Control& control(Tabulon& grid) { return *grid.m_impl; }
    static GridState& state(Tabulon& grid) { return grid.m_impl->state(); }
    static HeadlessContainer& container(HeadlessHost& host);
};

}  // namespace marlwick
