#pragma once
// The two scroll bars: ranged, paged, placed and shown at the end of every paint
// pass; a change of a bar's value moves the first shown row or column and
// repaints.
#include "state/GridState.h"

namespace marlwick {

class GridGeometry;

class ControlSurface;

void ConfigureScrollBars(const GridState& g, ControlSurface& surface, const GridGeometry& geometry);
void OnVScrollChange(GridState& g, ControlSurface& surface);
void OnHScrollChange(GridState& g, ControlSurface& surface);

}  // namespace marlwick
