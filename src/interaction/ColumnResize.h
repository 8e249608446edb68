#pragma once
// Column widths. A host sets one column's width at any time; with
// AllowColumnResize on, a person does it with the mouse: the pointer over a
// header cell's right border asks the host for the sizing cursor, a press
// there drags the border (the width kept between the check-box column's width
// and the data area's), and a double click there fits the column to the
// widest of its title, its mapping and its shown lines. Every change lays the
// grid out again (the horizontal bar may come or go); a person's repaints at
// once, a host's shows at the next paint (a host restoring a thousand widths
// asks for one paint, not a thousand).
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/container/ControlSurface.h"
#include "state/GridState.h"

namespace marlwick {

// The width the column is drawn with; 0 for a column the document lacks.
int32_t ColumnWidth(const GridState& g, int32_t col);
// A column of the document gets `pixels` (at most kMaxColumnWidth); below 1
// it goes back to the uniform width. Nothing for a column the document lacks.
// Lays out, does not repaint.
void ColumnWidth(GridState& g, ControlSurface& surface, int32_t col, int32_t pixels);
inline constexpr int32_t kMaxColumnWidth = 32767;

// Turns the mouse's part on or off; off ends a drag and gives back the arrow.
void AllowColumnResize(GridState& g, ControlSurface& surface, bool value);

// A press: true when it began a drag, and then it goes no further (no list
// opens under the border).
bool beginColumnSizing(GridState& g, ControlSurface& surface, Point at, int16_t button);
// The pointer moved: the drag follows it, or the cursor follows the borders.
void columnSizingMove(GridState& g, ControlSurface& surface, Point at);
void endColumnSizing(GridState& g, ControlSurface& surface, Point at);
// The double click: fits the column whose border the last press was on.
void fitColumnAtLastPress(GridState& g, ControlSurface& surface);
// The width that shows the column's title, mapping and shown lines whole.
int32_t fittedWidth(const GridState& g, ControlSurface& surface, int32_t col);

}  // namespace marlwick
