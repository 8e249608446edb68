#pragma once
// GridGeometry: where every part of the grid lies, for a row or a column
// index, worked out from the layout members and the scroll position. Painting
// draws from it and input asks it, so a press lands on what was drawn.
//
// Every rectangle is computed with checked 32-bit arithmetic: a position that
// does not fit raises a fault, and the drawing or input step that asked is
// abandoned (the failure convention). Rows and columns are the document's
// 0-based indexes; their places on screen are their offsets from the first
// shown row and column.
#include <cstdint>

#include "platform/Geometry.h"
#include "render/SurfaceSizes.h"
#include "state/GridState.h"

namespace marlwick {

// An inclusive range of row or column indexes; empty when last < first.
struct ShownRange {
    int32_t first = 0;
    int32_t last = -1;
    bool empty() const { return last < first; }
    bool contains(int64_t i) const { return first <= i && i <= last; }
};

// The parts of the grid a point can fall on.
enum class GridPart {
    None,            // none of the parts below (also a row or column not shown)
    Corner,          // the box above the line numbers
    EmployeeHeader,  // the header cell above the employee column
    CheckHeader,     // the header cell above the check-box column
    ColumnHeader,    // a shown column's header cell, outside its mapping box
    MappingBox,      // a column's mapping box, outside its arrow
    MappingArrow,    // the drop-down arrow in a column's mapping box
    LineNumber,      // a shown row's line-number cell
    EmployeeCell,    // a shown row's employee cell, outside its arrow
    EmployeeArrow,   // the drop-down arrow in a row's employee cell
    CheckBox,        // a shown row's cell of the check-box column
    Cell,            // a shown data cell
    ScrollCorner,    // the square between the two scroll bars
};

struct GridHit {
    GridPart part = GridPart::None;
    int32_t row = -1;  // for the per-row parts and cells, else -1
    int32_t col = -1;  // for the per-column parts and cells, else -1
    friend bool operator==(const GridHit&, const GridHit&) = default;
};

// The drop-down arrow image, in the mapping boxes and the employee cells.
inline constexpr Size kArrowSize{10, 14};
// The check-box images.
inline constexpr Size kCheckBoxSize{13, 13};

class GridGeometry {
public:
    GridGeometry(const GridState& state, SurfaceSizes sizes);

    // --- What is shown ---
    // The rows from m_iTopRow on, the one cut off at the bottom included, and
    // the data columns from m_iLeftCol on, the cut-off one included; never
    // more of them than can fit on the surface, so counts made huge by a
    // broken state cost a pass no more than a screenful.
    ShownRange rows() const;
    ShownRange cols() const;
    // The data columns that fit from the first shown one, the cut-off one
    // counted: the layout's count while every column has the uniform width.
    int32_t visibleCols() const;
    // A column's width: the uniform width unless one was set for it.
    int32_t colWidth(int32_t col) const;

    // --- The bands the layout lays out ---
    // A press is tested against the check-box column, the mapping strip, the
    // data area and the employee column, each on its own; the paint pass and
    // hit() start from the same rectangles.
    Rect corner() const { return g.m_rcCorner; }
    Rect headerBand() const { return g.m_rcHeader; }
    Rect mappingStrip() const { return g.m_rcMapStrip; }
    Rect lineNumberColumn() const { return g.m_rcLineNos; }
    Rect employeeColumn() const { return g.m_rcEmployees; }
    Rect dataArea() const { return g.m_rcCells; }  // the check-box column included
    Rect checkColumn() const { return g.m_rcChecks; }

    // --- The header band ---
    Rect employeeHeader() const;
    Rect checkHeader() const;
    Rect headerCell(int32_t col) const;    // the title is drawn into it
    Rect mappingBox(int32_t col) const;    // the white box
    Rect mappingText(int32_t col) const;   // the box less the arrow's room
    Rect mappingArrow(int32_t col) const;

    // --- The side columns ---
    Rect lineNumberCell(int32_t row) const;
    Rect lineNumberText(int32_t row) const;
    Rect employeeCell(int32_t row) const;
    Rect employeeText(int32_t row) const;
    Rect employeeArrow(int32_t row) const;
    Rect checkCell(int32_t row) const;  // the row's part of the check-box column
    Rect checkBox(int32_t row) const;   // where the row's 13 x 13 box is drawn

    // --- The data area ---
    Rect cellFrame(int32_t row, int32_t col) const;
    // Where a cell's text is drawn: the cell's size, moved in by the text
    // margins, so it reaches into the next column and row.
    Rect cellText(int32_t row, int32_t col) const;

    // The grid lines: the horizontal ones under each shown row (i from 1),
    // running from the data area's left edge to linesRight(), the vertical
    // ones after the check-box column and each shown column, from the data
    // area's top to linesBottom().
    int32_t horizontalLineCount() const;
    int32_t horizontalLineY(int32_t i) const;
    int32_t verticalLineCount() const;
    int32_t verticalLineX(int32_t i) const;
    int32_t linesRight() const;
    int32_t linesBottom() const;

    // Where the scroll bars go when the layout needs them: the vertical one
    // down the right edge, the horizontal one along the bottom, each ending
    // where the other begins when both are needed; and the square between
    // their ends, when both are.
    Rect verticalBar() const;
    Rect horizontalBar() const;
    Rect scrollCorner() const;

    // --- What input asks ---
    // The line whose check box a press at client y toggles.
    int32_t checkRowAt(int32_t y) const;
    // The line whose employee list a press at client y opens, and where
    // that list's top-left corner goes.
    int32_t employeeRowAt(int32_t y) const;
    Point employeeListOrigin(int32_t y) const;
    // The column whose field list a press at client x opens, and where that
    // list's top-left corner goes.
    int32_t mappingColumnAt(int32_t x) const;
    Point mappingListOrigin(int32_t col) const;

    // The part under a client point, a rectangle's right and bottom edges
    // outside it; only shown rows and columns are found, and nothing under a
    // needed bar, whose own window lies there.
    GridHit hit(Point p) const;

    // --- The extensions' questions ---
    // The shown column whose header cell's right border lies within 3
    // pixels of client point p (in the header band), or -1.
    int32_t columnBorderAt(Point p) const;
    // The rows wholly inside the data area, at least 1.
    int32_t wholeRows() const;
    // The first shown column that puts `col` wholly in view at the right
    // edge (col itself when it is wider than the room).
    int32_t leftColShowing(int32_t col) const;
    // The dotted rectangle around the current cell: inside the cell's grid
    // lines; col -1 is the line's employee cell.
    Rect focusRect(int32_t row, int32_t col) const;

private:
    // Rows are counted down from the top of the column they lie in, columns
    // right from the left edge of the first shown column. Each pair is one
    // formula and its inverse: drawing places a row or column with the first,
    // input and hit() find it with the second (truncating toward zero).
    Checked32 rowOffset(int32_t row) const;  // how far below the first shown row
    Checked32 rowTop(int32_t row, int32_t top) const;
    int32_t rowAt(int32_t y, int32_t top) const;
    Checked32 colLeft(int32_t col, int32_t firstLeft) const;
    int32_t colAt(int32_t x, int32_t firstLeft) const;
    // Where the first shown column starts in a band that opens with the
    // check-box column's width (the header band, the data area).
    Checked32 firstColLeft(const Rect& band) const;
    bool underBar(Point p) const;
    // Set column widths: offsets from column 0 and the column at an offset.
    bool uniform() const { return g.m_colWidths.empty(); }
    int64_t offsetOf(int32_t col) const { return g.m_colWidths.offset(col, g.m_iColWidth); }
    // The room the layout gives the data columns: the data area less the
    // check-box column, before the vertical bar is taken off (as the
    // layout's own count is worked out).
    int32_t columnRoom() const;
    // The least column width, which bounds how many columns a surface shows.
    int32_t colPitch() const;
    GridHit hitHeader(Point p) const;
    GridHit hitSideColumns(Point p) const;
    GridHit hitData(Point p) const;

    const GridState& g;
    SurfaceSizes m_sizes;
    int64_t m_leftOffset = 0;  // offsetOf(m_iLeftCol), when widths are set
};

}  // namespace marlwick
