#pragma once
// Layout geometry: every rectangle and size the grid is drawn from, worked out
// in one place from the metrics of the font selected in the surface's DC, the
// client size, and the thickness of the two scroll bars.
#include "platform/Geometry.h"
#include "platform/gdi/Gdi.h"
#include "render/SurfaceSizes.h"
#include "state/GridState.h"

namespace marlwick {

// Recomputes every layout member. A step that fails (an overflow, a division
// by zero, a failed call) is abandoned and the member it would have set keeps
// its previous value.
void LayoutRectangles(GridState& g, HDC dc, SurfaceSizes sizes);

}  // namespace marlwick
