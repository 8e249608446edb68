#pragma once
// One notification a message. Every way into the control (a host's call, a
// notification of the surface, of a list or of a scroll bar) holds a
// MessageScope while it runs; what the state records as changed meanwhile
// (GridState::m_changes) is announced to the container, all of it at once,
// when the outermost scope ends. A message run inside another (the message
// pass of a name key's sort, a list's click raised by the control's own
// selection) adds to the outer one's notification, so a listener never
// hears of a state half-way through a change. Nothing is announced when
// nothing changed.
#include "platform/container/ControlSurface.h"
#include "state/GridState.h"

namespace marlwick {

class MessageScope {
public:
    MessageScope(GridState& g, ControlSurface& surface) noexcept;
    ~MessageScope();
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    GridState& g;
    ControlSurface& m_surface;
};

}  // namespace marlwick
