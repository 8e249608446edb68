#pragma once
// The grid's geometry for the state as it is and the surface's client size
// and bar thickness.
#include "platform/container/ControlSurface.h"
#include "render/GridGeometry.h"
#include "state/GridState.h"
#include "support/Checked.h"

namespace marlwick {

inline GridGeometry geometryOf(const GridState& g, ControlSurface& surface) {
    const Size client{roundToInt32(surface.ScaleWidth()), roundToInt32(surface.ScaleHeight())};
    return GridGeometry(g, client, Size{surface.VScroll1().Width(), surface.HScroll1().Height()});
}

}  // namespace marlwick
