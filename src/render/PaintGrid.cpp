// The paint pass: built with the drawing platform.
#include "control/Control.h"

namespace marlwick {

void Control::PaintGrid() {}

}  // namespace marlwick
