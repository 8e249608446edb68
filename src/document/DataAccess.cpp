// Reading the document back, and the bulk check operations.
#include "document/DataAccess.h"

#include "document/CurrencyText.h"
#include "platform/container/ControlSurface.h"
#include "support/Checked.h"

namespace marlwick::document {

int32_t Cols(const GridState& g) { return g.m_iCols; }
int32_t Rows(const GridState& g) { return g.m_iRows; }
int32_t RowCount(const GridState& g) { return checkedNarrow(g.m_strCells.rowCount()); }

std::string_view CellText(const GridState& g, int32_t iRow, int32_t iCol) {
    if (iCol > g.m_iCols || iRow > g.m_iRows) return {};
    // The table answers an index below 0, a column equal to m_iCols or a row
    // beyond what it stores with the empty text.
    return g.m_strCells.cell(iRow, iCol);
}

std::string GetCellText(const GridState& g, int32_t iRow, int32_t iCol) { return std::string(CellText(g, iRow, iCol)); }

// A blank or unreadable cell gives the same Currency{} as one out of range, so the result alone
// does not tell them apart.
Currency GetCellValue(const GridState& g, const NumberFormat& format, int32_t iRow, int32_t iCol) {
    if (iCol > g.m_iCols || iRow > g.m_iRows) return {};
    return readCellAmount(g.m_strCells.cell(iRow, iCol), format).value_or(Currency{});
}

bool GetChecked(const GridState& g, int32_t iRow) {
    // The limit is the number of stored flags, not m_iRows.
    if (iRow < 0 || static_cast<std::size_t>(iRow) >= g.m_bChecked.size()) return false;
    return g.m_bChecked[static_cast<std::size_t>(iRow)] != 0;
}

int32_t CheckedRowsCount(const GridState& g) {
    int32_t count = 0;
    // Starts at the first data row, so a flag set on a line before it is not counted.
    for (std::size_t r = static_cast<std::size_t>(g.firstDataRow()); r < g.m_bChecked.size(); ++r)
        if (g.m_bChecked[r] != 0) ++count;
    return count;
}

namespace {
// Only the lines that were otherwise are recorded as changed.
void setDataRows(GridState& g, Bool16 value) {
    for (std::size_t r = static_cast<std::size_t>(g.firstDataRow()); r < g.m_bChecked.size(); ++r) {
        if (g.m_bChecked[r] == value) continue;
        g.m_bChecked[r] = value;
        g.m_changes.checks.add(static_cast<int32_t>(r));
    }
}
}  // namespace

void SelectAll(GridState& g, ControlSurface& surface) {
    // With no flags stored nothing can change, so the repaint is skipped too.
    if (g.m_bChecked.empty()) return;
    setDataRows(g, kTrue);
    surface.Refresh();
}

void SelectNone(GridState& g, ControlSurface& surface) {
    if (g.m_bChecked.empty()) return;
    setDataRows(g, kFalse);
    surface.Refresh();
}

bool HasHeaders(const GridState& g) { return g.m_bHasHeaders != 0; }

bool HasHeaders(GridState& g, bool value) {
    const int32_t v = value ? -1 : 0;
    if (v == g.m_bHasHeaders) return false;
    g.m_bHasHeaders = v;
    g.m_iTopRow = v != 0 ? 1 : 0;
    g.m_changes.headerLine = true;
    return true;
}

}  // namespace marlwick::document
