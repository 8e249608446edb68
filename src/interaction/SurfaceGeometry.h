#pragma once
// The surface's sizes, read in this one place, and the grid's geometry for
// the state as it is.
#include "platform/container/ControlSurface.h"
#include "render/GridGeometry.h"
#include "render/SurfaceSizes.h"
#include "state/GridState.h"
#include "support/Checked.h"

namespace marlwick {

inline SurfaceSizes surfaceSizes(ControlSurface& surface) {
    return {Size{roundToInt32(surface.ScaleWidth()), roundToInt32(surface.ScaleHeight())},
            Size{surface.VScroll1().Width(), surface.HScroll1().Height()}};
}

inline GridGeometry geometryOf(const GridState& g, ControlSurface& surface) {
    return GridGeometry(g, surfaceSizes(surface));
}

}  // namespace marlwick
