#pragma once
// GridPainter: the grid's drawing procedures, as const code over the state.
// Each draws onto the control surface's device context, with the font and
// text colour the surface keeps selected there, at the places GridGeometry
// gives. A step that fails (a drawing call, an overflow, an index outside the
// document) is abandoned and the procedure goes on with its next step; what a
// procedure creates or selects is released before it returns.
#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/gdi/Gdi.h"
#include "render/GridGeometry.h"
#include "state/GridState.h"

namespace marlwick {

// A column's title: the header line's text, or the column's letters.
std::string columnTitle(const GridState& g, int32_t col);

class GridPainter {
public:
    GridPainter(HDC dc, const GridState& state, const GridGeometry& geometry) : m_dc(dc), g(state), m_geo(geometry) {}

    void DrawCorner() const;
    // The line-number column and the employee column for all shown rows.
    void DrawLineNumbers() const;
    void DrawEmployeeColumn() const;
    // The header band: the two fixed header cells, then each shown column's
    // title and mapping box.
    void DrawColumnHeaders() const;
    // Clears the data area to white and draws the grey grid lines.
    void DrawGridLines() const;
    // Every shown cell's text and, row by row, the check box.
    void DrawCells() const;
    void DrawRowCheckBox(int32_t row) const;
    // The dotted focus rectangle around the current cell, when it is shown.
    void DrawFocus() const;
    // A light-grey box without a dark outline.
    void FillScrollCorner(const Rect& r) const;

private:
    HDC m_dc;
    const GridState& g;
    const GridGeometry& m_geo;
};

}  // namespace marlwick
