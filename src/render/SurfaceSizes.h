#pragma once
// The two sizes the layout and the geometry are worked out for besides the
// state: the control's client area and the thickness of its scroll bars.
#include "platform/Geometry.h"

namespace marlwick {

struct SurfaceSizes {
    Size client;  // the client area, in whole pixels
    Size bars;    // the vertical bar's width and the horizontal bar's height
};

}  // namespace marlwick
