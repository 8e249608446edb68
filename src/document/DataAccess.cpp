// Reading the document back, and the bulk check operations.
#include <string>

#include "control/Control.h"
#include "document/CurrencyText.h"
#include "support/Fault.h"

namespace marlwick {

int32_t Control::Cols() const { return g.m_iCols; }
int32_t Control::Rows() const { return g.m_iRows; }

std::string Control::GetCellText(int32_t iRow, int32_t iCol) const {
    if (iCol > g.m_iCols || iRow > g.m_iRows) return {};
    // The table answers an index below 0, a column equal to m_iCols or a row
    // beyond what it stores with the empty text.
    return std::string(g.m_strCells.cell(iRow, iCol));
}

Currency Control::GetCellValue(int32_t iRow, int32_t iCol) const {
    if (iCol > g.m_iCols || iRow > g.m_iRows) return {};
    const auto amount = readCellAmount(g.m_strCells.cell(iRow, iCol), m_surface.numberFormat());
    return amount.value_or(Currency{});
}

bool Control::GetChecked(int32_t iRow) const {
    if (iRow < 0 || static_cast<std::size_t>(iRow) >= g.m_bChecked.size()) return false;
    return g.m_bChecked[static_cast<std::size_t>(iRow)] != 0;
}

int32_t Control::CheckedRowsCount() const {
    int32_t count = 0;
    for (std::size_t r = static_cast<std::size_t>(g.firstDataRow()); r < g.m_bChecked.size(); ++r)
        if (g.m_bChecked[r] != 0) ++count;
    return count;
}

namespace {
void setDataRows(GridState& g, Bool16 value) {
    for (std::size_t r = static_cast<std::size_t>(g.firstDataRow()); r < g.m_bChecked.size(); ++r)
        g.m_bChecked[r] = value;
}
}  // namespace

void Control::SelectAll() {
    if (g.m_bChecked.empty()) return;
    setDataRows(g, kTrue);
    m_surface.Refresh();
}

void Control::SelectNone() {
    if (g.m_bChecked.empty()) return;
    setDataRows(g, kFalse);
    m_surface.Refresh();
}

bool Control::HasHeaders() const { return g.m_bHasHeaders != 0; }

void Control::HasHeaders(bool value) {
    const int32_t v = value ? -1 : 0;
    if (v == g.m_bHasHeaders) return;
    g.m_bHasHeaders = v;
    g.m_iTopRow = v != 0 ? 1 : 0;
    Refresh();
}

}  // namespace marlwick
