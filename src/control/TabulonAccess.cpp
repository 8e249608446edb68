#include "control/TabulonAccess.h"

#include "control/TabulonImpl.h"

namespace marlwick {

std::unique_ptr<Tabulon> TabulonAccess::create(ControlSurface& surface) {
    return std::unique_ptr<Tabulon>(new Tabulon(std::make_unique<Tabulon::Impl>(surface)));
}

Control& TabulonAccess::control(Tabulon& grid) { return *grid.m_impl; }

ControlSurface& TabulonAccess::surface(Tabulon& grid) { return grid.m_impl->surface(); }

GridState& TabulonAccess::state(Tabulon& grid) { return grid.m_impl->state(); }

}  // namespace marlwick
