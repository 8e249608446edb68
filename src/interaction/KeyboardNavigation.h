#pragma once
// The keyboard, with KeyboardNavigation on: a current line and column, which
// Up, Down, Page Up, Page Down, Home and End (with Ctrl: the first and last
// line), Left and Right move, scrolling the grid to keep the cell in view;
// Space flips the current line's check; F4 or Alt+Down opens the current
// column's field list, or on the employee column (column -1) the line's
// employee list. A press on a cell, a check box, a line number or an
// employee cell makes it current. The current cell moves over the data lines
// (the header line is never one) and over the employee column and the data
// columns; every move is announced with the message that made it.
#include <cstdint>

#include "interaction/DropDownLists.h"
#include "platform/container/ControlSurface.h"
#include "state/GridState.h"

namespace marlwick {

class GridGeometry;
struct GridHit;

// A key that reached the grid (after its KeyDown event): true when it was one
// of the grid's.
bool NavigateKey(GridState& g, ControlSurface& surface, DropDownLists& lists, int16_t keyCode, int16_t shift);
// A press on `hit` (found before the press changed anything).
void makeCurrentAt(GridState& g, ControlSurface& surface, const GridHit& hit);
// After a load: the first data line and the first column, or none.
void resetCurrentCell(GridState& g);

}  // namespace marlwick
