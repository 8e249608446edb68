// Layout geometry: built with the drawing platform.
#include "control/Control.h"

namespace marlwick {

void Control::LayoutRectangles() {}

}  // namespace marlwick
