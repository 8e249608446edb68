#include "interaction/MessageScope.h"

#include <utility>

#include "support/Fault.h"

namespace marlwick {

MessageScope::MessageScope(GridState& state, ControlSurface& surface) noexcept : g(state), m_surface(surface) {
    ++g.m_iMessageDepth;
}

// The changes are taken out before they are announced: a listener that
// calls the control back starts a message of its own, announced by itself.
MessageScope::~MessageScope() {
    if (--g.m_iMessageDepth > 0 || g.m_changes.empty()) return;
    const GridChanges changes = std::exchange(g.m_changes, GridChanges{});
    guarded([&] { m_surface.GridChanged(changes); });
}

}  // namespace marlwick
