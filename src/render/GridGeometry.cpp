#include "render/GridGeometry.h"

#include <algorithm>
#include <limits>

#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

using UserFunc::MaxLong;
using UserFunc::MinLong;

namespace {

constexpr int64_t kMaxIndex = std::numeric_limits<int32_t>::max();
// A pointer this near a header cell's right edge, either side, is on its border.
constexpr int32_t kBorderReach = 3;

// How many rows or columns `pitch` pixels apart can show on a surface
// `extent` pixels long, a cut-off one at either end counted. A sound layout
// never shows more.
int32_t fitOnSurface(int32_t extent, int32_t pitch) {
    const int64_t fit = int64_t{std::max(extent, 0)} / std::max(pitch, 1) + 2;
    return static_cast<int32_t>(std::min<int64_t>(fit, std::numeric_limits<int32_t>::max()));
}

ShownRange atMost(ShownRange range, int32_t count) {
    if (!range.empty() && int64_t{range.last} - range.first >= count)
        range.last = static_cast<int32_t>(int64_t{range.first} + count - 1);
    return range;
}

int32_t clampTo(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, std::max(lo, hi)));
}

}  // namespace

GridGeometry::GridGeometry(const GridState& state, SurfaceSizes sizes) : g(state), m_sizes(sizes) {
    if (!uniform()) m_leftOffset = offsetOf(g.m_iLeftCol);
}

ShownRange GridGeometry::rows() const {
    const Checked32 top = g.m_iTopRow;
    const ShownRange shown{top, top + MinLong(g.m_iVisibleRows, Checked32(g.m_iRows) - top)};
    return atMost(shown, fitOnSurface(m_sizes.client.height, g.m_iRowHeight));
}

ShownRange GridGeometry::cols() const {
    const Checked32 left = g.m_iLeftCol;
    const ShownRange shown{left, left + MinLong(visibleCols(), Checked32(g.m_iCols) - left) - 1};
    return atMost(shown, fitOnSurface(m_sizes.client.width, colPitch()));
}

int32_t GridGeometry::visibleCols() const {
    if (uniform()) return g.m_iVisibleCols;
    const Checked32 room = columnRoom();
    if (room < 0) return room / g.m_iColWidth + 1;
    return checkedNarrow(g.m_colWidths.columnAt(m_leftOffset + room.value(), g.m_iColWidth) - g.m_iLeftCol + 1);
}

int32_t GridGeometry::colWidth(int32_t col) const {
    return uniform() ? g.m_iColWidth : g.m_colWidths.width(col, g.m_iColWidth);
}

int32_t GridGeometry::colPitch() const {
    return uniform() ? g.m_iColWidth : g.m_colWidths.narrowest(g.m_iColWidth);
}

int32_t GridGeometry::columnRoom() const {
    const Rect area = dataArea();
    return Checked32(area.right) - area.left + (g.m_bVScroll != 0 ? m_sizes.bars.width : 0) - g.m_iCheckWidth;
}

// --- Rows and columns -----------------------------------------------------------

Checked32 GridGeometry::rowOffset(int32_t row) const { return (Checked32(row) - g.m_iTopRow) * g.m_iRowHeight; }

Checked32 GridGeometry::rowTop(int32_t row, int32_t top) const { return Checked32(top) + rowOffset(row); }

int32_t GridGeometry::rowAt(int32_t y, int32_t top) const {
    return (Checked32(y) - top) / g.m_iRowHeight + g.m_iTopRow;
}

Checked32 GridGeometry::colLeft(int32_t col, int32_t firstLeft) const {
    if (!uniform()) return checkedNarrow(int64_t{firstLeft} + offsetOf(col) - m_leftOffset);
    return Checked32(firstLeft) + (Checked32(col) - g.m_iLeftCol) * g.m_iColWidth;
}

int32_t GridGeometry::colAt(int32_t x, int32_t firstLeft) const {
    if (!uniform())
        return checkedNarrow(g.m_colWidths.columnAt(int64_t{x} - firstLeft + m_leftOffset, g.m_iColWidth));
    return (Checked32(x) - firstLeft) / g.m_iColWidth + g.m_iLeftCol;
}

Checked32 GridGeometry::firstColLeft(const Rect& band) const { return Checked32(band.left) + g.m_iCheckWidth; }

// --- The header band ---------------------------------------------------------

Rect GridGeometry::employeeHeader() const {
    const Rect column = employeeColumn();
    const Rect band = headerBand();
    return {column.left, band.top, column.right, band.bottom};
}

Rect GridGeometry::checkHeader() const {
    const Rect band = headerBand();
    return {band.left, band.top, firstColLeft(band), band.bottom};
}

Rect GridGeometry::headerCell(int32_t col) const {
    const Rect band = headerBand();
    const Checked32 left = colLeft(col, firstColLeft(band));
    return {left, band.top, left + colWidth(col), band.bottom};
}

Rect GridGeometry::mappingBox(int32_t col) const {
    const Rect cell = headerCell(col);
    const Rect strip = mappingStrip();
    return Rect{cell.left, strip.top, cell.right, strip.bottom}.inset(2, 0, 2, 0);
}

Rect GridGeometry::mappingText(int32_t col) const { return mappingBox(col).inset(0, 0, 11, 0); }

Rect GridGeometry::mappingArrow(int32_t col) const {
    const Point at{mappingText(col).right, Checked32(mappingBox(col).top) + 1};
    return {at.x, at.y, Checked32(at.x) + kArrowSize.width, Checked32(at.y) + kArrowSize.height};
}

// --- The side columns ----------------------------------------------------------

Rect GridGeometry::lineNumberCell(int32_t row) const {
    const Rect column = lineNumberColumn();
    const Checked32 top = rowTop(row, column.top);
    return {column.left, top, column.right, top + g.m_iRowHeight};
}

Rect GridGeometry::lineNumberText(int32_t row) const {
    return lineNumberCell(row).inset(g.m_iTextMarginX, g.m_iTextMarginY, 0, 0);
}

Rect GridGeometry::employeeCell(int32_t row) const {
    const Rect column = employeeColumn();
    const Checked32 top = rowTop(row, column.top);
    return {column.left, top, column.right, top + g.m_iRowHeight};
}

// The right 14 pixels hold the arrow.
Rect GridGeometry::employeeText(int32_t row) const {
    return employeeCell(row).inset(g.m_iTextMarginX, g.m_iTextMarginY, 14, 0);
}

Rect GridGeometry::employeeArrow(int32_t row) const {
    const Rect text = employeeText(row);
    const Checked32 top = Checked32(text.top) + 1;
    return {text.right, top, Checked32(text.right) + kArrowSize.width, top + kArrowSize.height};
}

Rect GridGeometry::checkCell(int32_t row) const {
    const Rect column = checkColumn();
    const Checked32 top = rowTop(row, dataArea().top);
    return {column.left, top, column.right, top + g.m_iRowHeight};
}

// Centred in the row, worked out in floating point and rounded half to even;
// since the row height minus 13 is even, the box sits exactly centred.
Rect GridGeometry::checkBox(int32_t row) const {
    const Checked32 x = Checked32(checkColumn().left) +
                        roundToInt32((static_cast<double>(g.m_iCheckWidth) - kCheckBoxSize.width) / 2.0);
    const Checked32 y = roundToInt32(static_cast<double>(dataArea().top) + static_cast<double>(rowOffset(row)) +
                                     (static_cast<double>(g.m_iRowHeight) - kCheckBoxSize.height) / 2.0);
    return {x, y, x + kCheckBoxSize.width, y + kCheckBoxSize.height};
}

// --- The data area -------------------------------------------------------------

Rect GridGeometry::cellFrame(int32_t row, int32_t col) const {
    const Rect area = dataArea();
    const Checked32 left = colLeft(col, firstColLeft(area));
    const Checked32 top = rowTop(row, area.top);
    return {left, top, left + colWidth(col), top + g.m_iRowHeight};
}

Rect GridGeometry::cellText(int32_t row, int32_t col) const {
    const Rect area = dataArea();
    const Checked32 left = colLeft(col, firstColLeft(area)) + g.m_iTextMarginX;
    const Checked32 top = rowTop(row, area.top) + g.m_iTextMarginY;
    return {left, top, left + colWidth(col), top + g.m_iRowHeight};
}

int32_t GridGeometry::horizontalLineCount() const {
    const Checked32 rows = g.m_iRows;
    return MinLong(Checked32(MinLong(rows, MinLong(g.m_iVisibleRows, rows - g.m_iTopRow))) + 1,
                   fitOnSurface(m_sizes.client.height, g.m_iRowHeight));
}

// The last pixel row of the i-th shown row.
int32_t GridGeometry::horizontalLineY(int32_t i) const {
    return Checked32(dataArea().top) + Checked32(i) * g.m_iRowHeight - 1;
}

int32_t GridGeometry::verticalLineCount() const {
    const Checked32 cols = g.m_iCols;
    return MinLong(MinLong(cols + 1, Checked32(MinLong(visibleCols(), cols - g.m_iLeftCol)) + 1),
                   fitOnSurface(m_sizes.client.width, colPitch()));
}

// The last pixel column of the check-box column (i = 1) or of a shown column.
int32_t GridGeometry::verticalLineX(int32_t i) const {
    if (!uniform()) return colLeft(Checked32(g.m_iLeftCol) + i - 1, firstColLeft(dataArea())) - 1;
    return firstColLeft(dataArea()) - 1 + (Checked32(i) - 1) * g.m_iColWidth;
}

// The lines end at the last shown column or row, or at the edge of the data
// area, whichever comes first. The products are taken 64 bits wide, so a
// file of millions of columns or lines cannot overflow them, and the end is
// kept inside the data area: a window scrolled past the end of a shorter file
// never sends the lines back over the header band and the side columns.
int32_t GridGeometry::linesRight() const {
    const Rect area = dataArea();
    const Checked32 start = firstColLeft(area);
    int64_t toLast = (int64_t{g.m_iCols} - g.m_iLeftCol) * g.m_iColWidth;
    int64_t toEdge = int64_t{g.m_iVisibleCols} * g.m_iColWidth;
    if (!uniform()) {
        const int64_t edgeCol = std::min<int64_t>(int64_t{g.m_iLeftCol} + visibleCols(), kMaxIndex);
        toLast = offsetOf(g.m_iCols) - m_leftOffset;
        toEdge = offsetOf(static_cast<int32_t>(edgeCol)) - m_leftOffset;
    }
    return clampTo(int64_t{start.value()} + std::max<int64_t>(std::min(toLast, toEdge), 0), start, area.right);
}

int32_t GridGeometry::linesBottom() const {
    const Rect area = dataArea();
    const int32_t start = area.top;
    const int64_t toLast = (int64_t{g.m_iRows} - g.m_iTopRow + 1) * g.m_iRowHeight;
    const int64_t toEdge = (int64_t{g.m_iVisibleRows} + 1) * g.m_iRowHeight;
    return clampTo(start + std::max<int64_t>(std::min(toLast, toEdge), 0), start, area.bottom);
}

Rect GridGeometry::verticalBar() const {
    const Size client = m_sizes.client;
    return {Checked32(client.width) - m_sizes.bars.width, 0, client.width,
            Checked32(client.height) - (g.m_bHScroll != 0 ? m_sizes.bars.height : 0)};
}

Rect GridGeometry::horizontalBar() const {
    const Size client = m_sizes.client;
    return {0, Checked32(client.height) - m_sizes.bars.height,
            Checked32(client.width) - (g.m_bVScroll != 0 ? m_sizes.bars.width : 0), client.height};
}

Rect GridGeometry::scrollCorner() const {
    return {verticalBar().left, horizontalBar().top, m_sizes.client.width, m_sizes.client.height};
}

// --- What input asks -------------------------------------------------------------

int32_t GridGeometry::checkRowAt(int32_t y) const { return rowAt(y, dataArea().top); }

int32_t GridGeometry::employeeRowAt(int32_t y) const { return rowAt(y, employeeColumn().top); }

// The list covers the pressed line's cell: y moved up to a multiple of the
// row height, which is that cell's top since the body starts at twice the
// row height.
Point GridGeometry::employeeListOrigin(int32_t y) const {
    return {employeeColumn().left, Checked32(y) / g.m_iRowHeight * g.m_iRowHeight};
}

// The mapping strip starts where the first shown column does.
int32_t GridGeometry::mappingColumnAt(int32_t x) const { return colAt(x, mappingStrip().left); }

// Under the column's header cell, 2 pixels left of its mapping box, hanging
// from the bottom of the box.
Point GridGeometry::mappingListOrigin(int32_t col) const {
    const Rect strip = mappingStrip();
    return {colLeft(col, strip.left), strip.bottom};
}

GridHit GridGeometry::hit(Point p) const {
    GridHit found;
    step([&] {
        if (g.m_bVScroll != 0 && g.m_bHScroll != 0 && scrollCorner().contains(p))
            found = {GridPart::ScrollCorner};
        else if (underBar(p))
            found = {};
        else if (corner().contains(p))
            found = {GridPart::Corner};
        else if (employeeHeader().contains(p))
            found = {GridPart::EmployeeHeader};
        else if (headerBand().contains(p))
            found = hitHeader(p);
        else if (lineNumberColumn().contains(p) || employeeColumn().contains(p))
            found = hitSideColumns(p);
        else if (checkColumn().contains(p) || dataArea().contains(p))
            found = hitData(p);
    });
    return found;
}

bool GridGeometry::underBar(Point p) const {
    return (g.m_bVScroll != 0 && verticalBar().contains(p)) || (g.m_bHScroll != 0 && horizontalBar().contains(p));
}

GridHit GridGeometry::hitHeader(Point p) const {
    if (checkHeader().contains(p)) return {GridPart::CheckHeader};
    const Checked32 first = firstColLeft(headerBand());
    if (p.x < first) return {};
    const int32_t col = colAt(p.x, first);
    if (!cols().contains(col) || !headerCell(col).contains(p)) return {};
    if (mappingArrow(col).contains(p)) return {GridPart::MappingArrow, -1, col};
    if (mappingBox(col).contains(p)) return {GridPart::MappingBox, -1, col};
    return {GridPart::ColumnHeader, -1, col};
}

GridHit GridGeometry::hitSideColumns(Point p) const {
    const bool lineNumbers = lineNumberColumn().contains(p);
    const int32_t row = lineNumbers ? rowAt(p.y, lineNumberColumn().top) : employeeRowAt(p.y);
    if (!rows().contains(row)) return {};
    if (lineNumbers) return lineNumberCell(row).contains(p) ? GridHit{GridPart::LineNumber, row} : GridHit{};
    if (!employeeCell(row).contains(p)) return {};
    return {employeeArrow(row).contains(p) ? GridPart::EmployeeArrow : GridPart::EmployeeCell, row};
}

GridHit GridGeometry::hitData(Point p) const {
    const int32_t row = checkRowAt(p.y);
    if (!rows().contains(row)) return {};
    if (checkColumn().contains(p)) return checkCell(row).contains(p) ? GridHit{GridPart::CheckBox, row} : GridHit{};
    const Checked32 first = firstColLeft(dataArea());
    if (p.x < first) return {};
    const int32_t col = colAt(p.x, first);
    if (!cols().contains(col) || !cellFrame(row, col).contains(p)) return {};
    return {GridPart::Cell, row, col};
}

// --- The extensions' questions -------------------------------------------------

int32_t GridGeometry::columnBorderAt(Point p) const {
    if (!headerBand().contains(p) || underBar(p)) return -1;
    const ShownRange shown = cols();
    const int64_t under = colAt(p.x, firstColLeft(headerBand()));
    for (const int64_t k : {under - 1, under}) {
        if (!shown.contains(k)) continue;
        const int32_t right = headerCell(static_cast<int32_t>(k)).right;
        if (p.x >= Checked32(right) - kBorderReach && p.x < Checked32(right) + kBorderReach) return static_cast<int32_t>(k);
    }
    return -1;
}

int32_t GridGeometry::wholeRows() const {
    const Rect area = dataArea();
    return std::max<int32_t>((Checked32(area.bottom) - area.top) / g.m_iRowHeight, 1);
}

// The smallest first column l with offset(col + 1) - offset(l) within the
// room right of the check-box column (the bar taken off); one formula for the
// uniform case and set widths, since no set width leaves ColumnWidths empty.
int32_t GridGeometry::leftColShowing(int32_t col) const {
    const Rect area = dataArea();
    const int64_t room = int64_t{area.right} - firstColLeft(area).value();
    const ColumnWidths& widths = g.m_colWidths;
    const int64_t target = widths.offset(Checked32(col) + 1, g.m_iColWidth) - room;
    int64_t left = widths.columnAt(target, g.m_iColWidth);
    if (left <= col && widths.offset(static_cast<int32_t>(left), g.m_iColWidth) < target) ++left;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(col, 0)));
}

Rect GridGeometry::focusRect(int32_t row, int32_t col) const {
    if (col < 0) return employeeCell(row).inset(2, 2, 2, 2);
    return cellFrame(row, col).inset(1, 1, 2, 2);
}

}  // namespace marlwick
