#include "interaction/KeyboardNavigation.h"

#include <algorithm>

#include "interaction/MouseHandling.h"
#include "interaction/ScrollBars.h"
#include "interaction/SurfaceGeometry.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

int64_t clampLine(const GridState& g, int64_t line) {
    return std::clamp<int64_t>(line, g.firstDataRow(), std::max(g.m_iRows, g.firstDataRow()));
}

int64_t clampColumn(const GridState& g, int64_t col) { return std::clamp<int64_t>(col, -1, std::max(g.m_iCols - 1, -1)); }

// Sets the current cell, announced with the message; true when it moved.
bool setCurrent(GridState& g, int32_t line, int32_t col) {
    if (line == g.m_iCurLine && col == g.m_iCurCol) return false;
    g.m_iCurLine = line;
    g.m_iCurCol = col;
    g.m_changes.currentCell = true;
    return true;
}

// Scrolls so that the current cell is shown whole, where the bars are in
// play; true when the grid moved (and so was repainted).
bool keepInView(GridState& g, ControlSurface& surface) {
    bool moved = false;
    if (g.m_bVScroll != 0) {
        const GridGeometry geo = geometryOf(g, surface);
        const int32_t whole = geo.wholeRows();
        int64_t top = g.m_iTopRow;
        if (g.m_iCurLine < top) top = g.m_iCurLine;
        else if (g.m_iCurLine >= top + whole) top = int64_t{g.m_iCurLine} - whole + 1;
        moved |= scrollTo(g, surface, static_cast<int32_t>(top), g.m_iLeftCol);
    }
    if (g.m_bHScroll != 0 && g.m_iCurCol >= 0) {
        const GridGeometry geo = geometryOf(g, surface);
        int32_t left = g.m_iLeftCol;
        if (g.m_iCurCol < left) left = g.m_iCurCol;
        else left = std::max(left, geo.leftColShowing(g.m_iCurCol));
        moved |= scrollTo(g, surface, g.m_iTopRow, left);
    }
    return moved;
}

void moveTo(GridState& g, ControlSurface& surface, int64_t line, int64_t col) {
    const bool changed = setCurrent(g, static_cast<int32_t>(clampLine(g, line)), static_cast<int32_t>(clampColumn(g, col)));
    const bool scrolled = keepInView(g, surface);
    if (changed && !scrolled) surface.Refresh();
}

void openList(GridState& g, ControlSurface& surface, DropDownLists& lists) {
    keepInView(g, surface);
    const GridGeometry geo = geometryOf(g, surface);
    if (g.m_iCurCol < 0) lists.ShowEmployeeList(geo, geo.employeeCell(g.m_iCurLine).top);
    else lists.ShowMappingList(geo, geo.mappingBox(g.m_iCurCol).left);
}

}  // namespace

bool NavigateKey(GridState& g, ControlSurface& surface, DropDownLists& lists, int16_t keyCode, int16_t shift) {
    if (!g.m_bKeyboardNavigation || g.m_iCurLine < 0) return false;
    const int64_t line = g.m_iCurLine;
    const int64_t col = g.m_iCurCol;
    const bool ctrl = (shift & kCtrlMask) != 0;
    const bool alt = (shift & kAltMask) != 0;
    int32_t page = 1;
    step([&] { page = geometryOf(g, surface).wholeRows(); });
    switch (keyCode) {
        case kKeyDown:
            if (alt) openList(g, surface, lists);
            else moveTo(g, surface, line + 1, col);
            return true;
        case kKeyF4: openList(g, surface, lists); return true;
        case kKeyUp: moveTo(g, surface, line - 1, col); return true;
        case kKeyPageDown: moveTo(g, surface, line + page, col); return true;
        case kKeyPageUp: moveTo(g, surface, line - page, col); return true;
        case kKeyHome:
            if (ctrl) moveTo(g, surface, g.firstDataRow(), col);
            else moveTo(g, surface, line, 0);
            return true;
        case kKeyEnd:
            if (ctrl) moveTo(g, surface, g.m_iRows, col);
            else moveTo(g, surface, line, int64_t{g.m_iCols} - 1);
            return true;
        case kKeyLeft: moveTo(g, surface, line, col - 1); return true;
        case kKeyRight: moveTo(g, surface, line, col + 1); return true;
        case kKeySpace:
            flipCheck(g, surface, geometryOf(g, surface), g.m_iCurLine);
            return true;
        default: return false;
    }
}

void makeCurrentAt(GridState& g, ControlSurface& surface, const GridHit& hit) {
    if (hit.row < g.firstDataRow()) return;
    int32_t col = g.m_iCurCol;
    switch (hit.part) {
        case GridPart::Cell: col = hit.col; break;
        case GridPart::EmployeeCell:
        case GridPart::EmployeeArrow: col = -1; break;
        case GridPart::CheckBox:
        case GridPart::LineNumber: break;
        default: return;
    }
    if (setCurrent(g, hit.row, col)) surface.Refresh();
}

void resetCurrentCell(GridState& g) {
    const bool hasLine = g.m_iRows >= g.firstDataRow();
    setCurrent(g, hasLine ? g.firstDataRow() : -1, hasLine && g.m_iCols > 0 ? 0 : -1);
}

}  // namespace marlwick
