#pragma once
// The two scroll bars display the position the state holds (m_iTopRow,
// m_iLeftCol) and the layout's ranges, pages and places. They are set after
// every layout and every move of the position, and nowhere else: the paint
// pass only reads them. A person moving a bar moves the position, which the
// grid is then repainted from.
#include <cstdint>

#include "platform/container/ControlSurface.h"
#include "state/GridState.h"

namespace marlwick {

// Lays the grid out for the surface's size and font, then sets the bars to
// the new layout. A new uniform column width is announced as every
// column's width changing.
void layOut(GridState& g, ControlSurface& surface);
// Ranges, values, pages, places and visibility from the state as it is. A
// bar the layout needs keeps the position inside its range (a shorter file
// pulls the position in); one it does not need is hidden, and its value
// and the position stay as they were.
void ConfigureScrollBars(GridState& g, ControlSurface& surface);
// Moves the position, as far as the bars in play let it, and repaints when
// it moved; true then.
bool scrollTo(GridState& g, ControlSurface& surface, int32_t topRow, int32_t leftCol);
// A bar's value changed: by a person (it moves the position) or by the
// control itself setting the bar (nothing to do).
void OnVScrollChange(GridState& g, ControlSurface& surface);
void OnHScrollChange(GridState& g, ControlSurface& surface);

}  // namespace marlwick
