#pragma once
// The grid's own reaction to a mouse press: four independent tests of the
// pressed point against the check-box column, the mapping strip, the data
// area and the employee column, then the press is reported to the host.
#include <cstdint>

#include "interaction/DropDownLists.h"
#include "platform/container/ControlSurface.h"
#include "state/GridState.h"

namespace marlwick {

class GridGeometry;

void MouseDown(GridState& g, ControlSurface& surface, DropDownLists& lists, MouseArgs& args);

// Flips the check flag of the line under client y (in the check-box column)
// and redraws that line's box alone; below the last line nothing happens.
void ToggleRowCheck(GridState& g, ControlSurface& surface, const GridGeometry& geo, int32_t y);

// The keyboard's and the host's way to a check: a data line's flag flipped
// or set, its box redrawn alone when it is shown. A header line, or a line
// the document lacks, is left as it is.
void flipCheck(GridState& g, ControlSurface& surface, const GridGeometry& geo, int32_t row);
void SetChecked(GridState& g, ControlSurface& surface, int32_t row, bool value);

}  // namespace marlwick
