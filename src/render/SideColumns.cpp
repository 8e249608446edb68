// The three items at the left of every shown row: its line number, its
// matched employee with the drop-down arrow, and its check box.
#include <string>

#include "control/Control.h"
#include "render/GdiScope.h"
#include "render/Primitives.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

void Control::DrawLineNumbers() {
    const HDC hdc = m_surface.hDC();
    Rect row{g.m_rcLineNos.left, g.m_rcLineNos.top, g.m_rcLineNos.right,
             checkedAdd(g.m_rcLineNos.top, g.m_iRowHeight)};
    const ShownRange rows = paintedRows(g, roundToInt32(m_surface.ScaleHeight()));
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        step([&] { drawCellFrame(hdc, row); });
        step([&] {
            // Data lines are numbered from 1 with or without a header line.
            const int64_t number = g.m_bHasHeaders != 0 ? r : r + 1;
            const std::string text = std::to_string(number);
            RECT rc{checkedAdd(row.left, g.m_iTextMarginX), checkedAdd(row.top, g.m_iTextMarginY), row.right,
                    row.bottom};
            DrawTextA(hdc, text.data(), static_cast<int32_t>(text.size()), &rc, kGridText | DT_CENTER);
        });
        if (!step([&] {
                row.top = checkedAdd(row.top, g.m_iRowHeight);
                row.bottom = checkedAdd(row.bottom, g.m_iRowHeight);
            }))
            break;
    }
}

void Control::DrawEmployeeColumn() {
    const HDC hdc = m_surface.hDC();
    Rect row{g.m_rcEmployees.left, g.m_rcEmployees.top, g.m_rcEmployees.right,
             checkedAdd(g.m_rcEmployees.top, g.m_iRowHeight)};
    const ResourceImage arrow(hdc, "#103");
    const ShownRange rows = paintedRows(g, roundToInt32(m_surface.ScaleHeight()));
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        step([&] { drawCellFrame(hdc, row); });
        std::string name;
        step([&] {
            const Variant data = GetEmployeeDataForLine(static_cast<int32_t>(r), EmpName);
            if (const std::string* text = data.asString()) name = *text;
        });
        // Without its text rectangle the row has no place for the name or
        // the arrow either.
        RECT text{};
        const bool placed = step([&] {
            text = RECT{checkedAdd(row.left, g.m_iTextMarginX), checkedAdd(row.top, g.m_iTextMarginY),
                        checkedSub(row.right, 14), row.bottom};
        });
        if (placed && !name.empty())
            step([&] { DrawTextA(hdc, name.data(), static_cast<int32_t>(name.size()), &text, kGridText); });
        if (placed) step([&] { arrow.copyTo(text.right, checkedAdd(text.top, 1), 10, 14); });
        if (!step([&] {
                row.top = checkedAdd(row.top, g.m_iRowHeight);
                row.bottom = checkedAdd(row.bottom, g.m_iRowHeight);
            }))
            break;
    }
}

Point Control::checkBoxOrigin(int32_t row) const {
    const int32_t x = checkedAdd(g.m_rcChecks.left, roundToInt32((g.m_iCheckWidth - 13) / 2.0));
    const int32_t y = roundToInt32(static_cast<double>(g.m_rcCells.top) +
                                   static_cast<double>(checkedMul(checkedSub(row, g.m_iTopRow), g.m_iRowHeight)) +
                                   (g.m_iRowHeight - 13) / 2.0);
    return {x, y};
}

void Control::DrawRowCheckBox(int32_t row) {
    const Point at = checkBoxOrigin(row);
    const HDC hdc = m_surface.hDC();
    const ResourceImage box(hdc, GetChecked(row) ? "#102" : "#101");
    box.copyTo(at.x, at.y, 13, 13);
}

}  // namespace marlwick
