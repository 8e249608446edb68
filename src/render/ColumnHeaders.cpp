// The header band: over every shown column its title (the header line's text
// or the column's letters) and its mapping box with the drop-down arrow.
#include <string>

#include "mapping/FieldMapping.h"
#include "render/GdiScope.h"
#include "render/GridPainter.h"
#include "render/Primitives.h"
#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

std::string columnTitle(const GridState& g, int32_t col) {
    return g.m_bHasHeaders != 0 ? std::string(g.m_strCells.cell(0, col)) : UserFunc::ColumnLetters(Checked32(col) + 1);
}

void GridPainter::DrawColumnHeaders() const {
    const ScopedSelect whiteBrush(m_dc, GetStockObject(WHITE_BRUSH));
    step([&] { drawCellFrame(m_dc, m_geo.employeeHeader()); });
    step([&] { drawCellFrame(m_dc, m_geo.checkHeader()); });

    const ResourceImage arrow(m_dc, "#103");
    const ShownRange cols = m_geo.cols();
    for (int64_t c = cols.first; c <= cols.last; ++c) {
        const auto col = static_cast<int32_t>(c);
        step([&] { drawCellFrame(m_dc, m_geo.headerCell(col)); });
        step([&] {
            drawGridText(m_dc, columnTitle(g, col), m_geo.headerCell(col), DT_CENTER);
        });
        // Rectangle's outline is painted over in white: the box shows plain white.
        step([&] {
            const Rect box = m_geo.mappingBox(col);
            UserFunc::DrawRect(m_dc, box);
            RECT rc = box;
            FrameRect(m_dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        });
        step([&] { drawGridText(m_dc, mapping::columnMapping(g, col), m_geo.mappingText(col), DT_CENTER); });
        step([&] {
            const Rect at = m_geo.mappingArrow(col);
            arrow.copyTo(at.left, at.top, kArrowSize.width, kArrowSize.height);
        });
    }
}

}  // namespace marlwick
