// The items at the left of every shown row: its line number and its matched
// employee with the drop-down arrow. (The row's check box is drawn with its
// cells.)
#include <string>

#include "matching/Matching.h"
#include "render/GdiScope.h"
#include "render/GridPainter.h"
#include "render/Primitives.h"
#include "support/Fault.h"

namespace marlwick {

void GridPainter::DrawLineNumbers() const {
    const ShownRange rows = m_geo.rows();
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        const auto row = static_cast<int32_t>(r);
        step([&] { drawCellFrame(m_dc, m_geo.lineNumberCell(row)); });
        step([&] {
            // Data lines are numbered from 1 with or without a header line.
            const int64_t number = g.m_bHasHeaders != 0 ? r : r + 1;
            drawGridText(m_dc, std::to_string(number), m_geo.lineNumberText(row), DT_CENTER);
        });
    }
}

void GridPainter::DrawEmployeeColumn() const {
    const ResourceImage arrow(m_dc, "#103");
    const ShownRange rows = m_geo.rows();
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        const auto row = static_cast<int32_t>(r);
        step([&] { drawCellFrame(m_dc, m_geo.employeeCell(row)); });
        std::string name;
        step([&] { name = matching::employeeField(g, row, EmpName); });
        // Without its text rectangle the row has no place for the name or
        // the arrow either.
        Rect text;
        if (!step([&] { text = m_geo.employeeText(row); })) continue;
        if (!name.empty()) step([&] { drawGridText(m_dc, name, text); });
        step([&] {
            const Rect at = m_geo.employeeArrow(row);
            arrow.copyTo(at.left, at.top, kArrowSize.width, kArrowSize.height);
        });
    }
}

}  // namespace marlwick
