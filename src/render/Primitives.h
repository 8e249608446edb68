#pragma once
// The shared pieces every drawing procedure uses: the shown rows and columns,
// the flat cell frame, and the rectangle call.
#include <cstdint>

#include "control/GridState.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// An inclusive range of row or column indexes; empty when last < first.
struct ShownRange {
    int32_t first = 0;
    int32_t last = -1;
    bool empty() const { return last < first; }
};

// The rows from m_iTopRow on that are drawn, the one cut off at the bottom
// included. Raises a fault on overflow.
ShownRange shownRows(const GridState& g);
// The data columns from m_iLeftCol on that are drawn.
ShownRange shownCols(const GridState& g);

// The thin flat outline around corner, header, line-number and employee cells.
void drawCellFrame(HDC dc, const Rect& r);

namespace UserFunc {
// Rectangle with the DC's current pen (outline) and brush (interior).
void DrawRect(HDC dc, const Rect& r);
}  // namespace UserFunc

}  // namespace marlwick
