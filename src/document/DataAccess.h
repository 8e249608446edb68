#pragma once
// The document's members: reading cells and check flags back, the bulk
// checks, and the header-line switch.
#include <cstdint>
#include <string>
#include <string_view>

#include "marlwick/Currency.h"
#include "state/GridState.h"

namespace marlwick {

class ControlSurface;
struct NumberFormat;

namespace document {

int32_t Cols(const GridState& g);
int32_t Rows(const GridState& g);
// The number of rows: Rows() + 1 once a file is loaded, 0 before.
int32_t RowCount(const GridState& g);
std::string GetCellText(const GridState& g, int32_t iRow, int32_t iCol);
// The same text viewed in the cell table, valid until the table is replaced.
std::string_view CellText(const GridState& g, int32_t iRow, int32_t iCol);
Currency GetCellValue(const GridState& g, const NumberFormat& format, int32_t iRow, int32_t iCol);
// A line's check flag; false for a line that does not exist.
bool GetChecked(const GridState& g, int32_t iRow);
int32_t CheckedRowsCount(const GridState& g);
// Check or uncheck every data line, then repaint.
void SelectAll(GridState& g, ControlSurface& surface);
void SelectNone(GridState& g, ControlSurface& surface);
bool HasHeaders(const GridState& g);
// Switching the header line moves the first shown row to the first data row;
// true when it switched (the caller repaints).
bool HasHeaders(GridState& g, bool value);

}  // namespace document
}  // namespace marlwick
