#include "interaction/ColumnResize.h"

#include <algorithm>

#include "interaction/ScrollBars.h"
#include "interaction/SurfaceGeometry.h"
#include "mapping/FieldMapping.h"
#include "render/GridPainter.h"
#include "render/Primitives.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

bool isColumn(const GridState& g, int32_t col) { return col >= 0 && col < g.m_iCols; }

// True when the width changed; the grid is then laid out again.
// A column given the width it has keeps no width of its own: a press on a
// border that does not move leaves the column following the uniform width.
bool applyWidth(GridState& g, ControlSurface& surface, int32_t col, int32_t pixels) {
    const int32_t before = ColumnWidth(g, col);
    if (pixels == before) return false;
    const bool wasSet = !g.m_colWidths.empty();
    g.m_colWidths.set(col, pixels);
    const bool widthChanged = ColumnWidth(g, col) != before;
    if (widthChanged) g.m_changes.widths.add(col);
    if (!widthChanged && wasSet == !g.m_colWidths.empty()) return false;
    layOut(g, surface);
    return true;
}

// A person's change shows at once.
void applyAndShow(GridState& g, ControlSurface& surface, int32_t col, int32_t pixels) {
    if (applyWidth(g, surface, col, pixels)) step([&] { surface.Refresh(); });
}

// What a person may drag a column to.
int32_t draggable(const GridState& g, ControlSurface& surface, int64_t width) {
    const Rect area = geometryOf(g, surface).dataArea();
    const int64_t most = std::max<int64_t>(area.width64(), g.m_iCheckWidth);
    return static_cast<int32_t>(std::clamp<int64_t>(width, g.m_iCheckWidth, most));
}

void showCursor(GridState& g, ControlSurface& surface, Cursor shape) {
    if (g.m_eCursor == shape) return;
    g.m_eCursor = shape;
    surface.RequestCursor(shape);
}

}  // namespace

int32_t ColumnWidth(const GridState& g, int32_t col) {
    if (!isColumn(g, col)) return 0;
    return g.m_colWidths.width(col, g.m_iColWidth);
}

void ColumnWidth(GridState& g, ControlSurface& surface, int32_t col, int32_t pixels) {
    if (!isColumn(g, col)) return;
    applyWidth(g, surface, col, std::min(pixels, kMaxColumnWidth));
}

void AllowColumnResize(GridState& g, ControlSurface& surface, bool value) {
    g.m_bAllowColumnResize = value;
    if (value) return;
    g.m_iSizingCol = -1;
    showCursor(g, surface, Cursor::Arrow);
}

bool beginColumnSizing(GridState& g, ControlSurface& surface, Point at, int16_t button) {
    if (!g.m_bAllowColumnResize) return false;
    g.m_ptLastPress = at;
    if (button != kLeftButton) return false;
    const int32_t col = geometryOf(g, surface).columnBorderAt(at);
    if (col < 0) return false;
    g.m_iSizingCol = col;
    g.m_iSizingFromX = at.x;
    g.m_iSizingFromWidth = ColumnWidth(g, col);
    showCursor(g, surface, Cursor::SizeColumn);
    return true;
}

void columnSizingMove(GridState& g, ControlSurface& surface, Point at) {
    if (!g.m_bAllowColumnResize) return;
    if (g.m_iSizingCol >= 0) {
        const int64_t width = int64_t{g.m_iSizingFromWidth} + at.x - g.m_iSizingFromX;
        applyAndShow(g, surface, g.m_iSizingCol, draggable(g, surface, width));
        return;
    }
    const bool onBorder = geometryOf(g, surface).columnBorderAt(at) >= 0;
    showCursor(g, surface, onBorder ? Cursor::SizeColumn : Cursor::Arrow);
}

// The release's own place decides the width, whether or not a move reported it.
void endColumnSizing(GridState& g, ControlSurface& surface, Point at) {
    if (g.m_iSizingCol < 0) return;
    step([&] { columnSizingMove(g, surface, at); });
    g.m_iSizingCol = -1;
    step([&] { columnSizingMove(g, surface, at); });
}

void fitColumnAtLastPress(GridState& g, ControlSurface& surface) {
    if (!g.m_bAllowColumnResize) return;
    const int32_t col = geometryOf(g, surface).columnBorderAt(g.m_ptLastPress);
    if (col < 0) return;
    applyAndShow(g, surface, col, draggable(g, surface, fittedWidth(g, surface, col)));
}

// The room each text gets in its column: the title centred in the whole
// cell, the mapping in the box less its arrow (2 pixels in on each side, 11
// for the arrow), a cell's text from the left margin; each with a margin's
// air on the right, and the cells' also the grid line.
int32_t fittedWidth(const GridState& g, ControlSurface& surface, int32_t col) {
    HDC dc = surface.hDC();
    const int64_t margin = 2 * int64_t{g.m_iTextMarginX};
    int64_t widest = 0;
    step([&] { widest = std::max<int64_t>(widest, gridTextWidth(dc, columnTitle(g, col)) + margin); });
    step([&] { widest = std::max<int64_t>(widest, gridTextWidth(dc, mapping::columnMapping(g, col)) + 15 + margin); });
    step([&] {
        const ShownRange rows = geometryOf(g, surface).rows();
        for (int64_t r = rows.first; r <= rows.last; ++r)
            widest = std::max<int64_t>(widest, gridTextWidth(dc, g.m_strCells.cell(static_cast<int32_t>(r), col)) + margin + 1);
    });
    return static_cast<int32_t>(std::min<int64_t>(widest, kMaxColumnWidth));
}

}  // namespace marlwick
