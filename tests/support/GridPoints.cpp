#include "support/GridPoints.h"

#include "control/Control.h"
#include "control/TabulonAccess.h"
#include "render/GridGeometry.h"

namespace marlwick::test {
namespace {

GridGeometry geometryOf(Tabulon& grid) { return TabulonAccess::control(grid).geometry(); }

}  // namespace

Rect GridPoints::checkBox(int32_t row) const { return geometryOf(m_grid).checkBox(row); }
Rect GridPoints::lineNumberCell(int32_t row) const { return geometryOf(m_grid).lineNumberCell(row); }
Rect GridPoints::employeeCell(int32_t row) const { return geometryOf(m_grid).employeeCell(row); }
Rect GridPoints::headerCell(int32_t col) const { return geometryOf(m_grid).headerCell(col); }
Rect GridPoints::mappingBox(int32_t col) const { return geometryOf(m_grid).mappingBox(col); }
Rect GridPoints::cellFrame(int32_t row, int32_t col) const { return geometryOf(m_grid).cellFrame(row, col); }

}  // namespace marlwick::test
