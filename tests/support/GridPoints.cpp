#include "support/GridPoints.h"

#include "control/Control.h"
#include "control/TabulonAccess.h"
#include "render/GridGeometry.h"

namespace marlwick::test {

Rect checkBoxOf(Tabulon& grid, int32_t row) { return TabulonAccess::control(grid).geometry().checkBox(row); }

}  // namespace marlwick::test
