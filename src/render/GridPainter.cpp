// The corner box, the data area with its grid lines and cells, and the
// scroll corner.
#include "render/GridPainter.h"

#include <string_view>

#include "document/DataAccess.h"
#include "render/GdiScope.h"
#include "render/Primitives.h"
#include "support/Fault.h"

namespace marlwick {

void GridPainter::DrawCorner() const { drawCellFrame(m_dc, m_geo.corner()); }

void GridPainter::DrawGridLines() const {
    step([&] {
        const ScopedSelect brush(m_dc, GetStockObject(WHITE_BRUSH));
        const ScopedSelect pen(m_dc, GetStockObject(WHITE_PEN));
        UserFunc::DrawRect(m_dc, m_geo.dataArea());
    });

    const OwnedObject grey(CreatePen(PS_SOLID, 0, RGB(192, 192, 192)));
    const ScopedSelect pen(m_dc, grey.get());
    const Rect area = m_geo.dataArea();
    const int32_t left = area.left;
    const int32_t top = area.top;
    int32_t right = 0;
    int32_t bottom = 0;
    step([&] { right = m_geo.linesRight(); });
    step([&] { bottom = m_geo.linesBottom(); });
    step([&] {
        const int32_t count = m_geo.horizontalLineCount();
        for (int32_t i = 1; i <= count; ++i) {
            step([&] {
                const int32_t y = m_geo.horizontalLineY(i);
                MoveToEx(m_dc, left, y, nullptr);
                LineTo(m_dc, right, y);
            });
        }
    });
    step([&] {
        const int32_t count = m_geo.verticalLineCount();
        for (int32_t i = 1; i <= count; ++i) {
            step([&] {
                const int32_t x = m_geo.verticalLineX(i);
                MoveToEx(m_dc, x, top, nullptr);
                LineTo(m_dc, x, bottom);
            });
        }
    });
}

void GridPainter::DrawCells() const {
    if (g.m_iRows == 0 && g.m_iCols == 0) return;  // nothing loaded: no texts, no boxes
    const ShownRange rows = m_geo.rows();
    const ShownRange cols = m_geo.cols();
    // The counter is 64-bit so that stepping past a last index of 2147483647 cannot overflow. An
    // empty range has last below first and runs no pass.
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        const auto row = static_cast<int32_t>(r);
        for (int64_t c = cols.first; c <= cols.last; ++c) {
            const auto col = static_cast<int32_t>(c);
            step([&] { drawGridText(m_dc, g.m_strCells.cell(row, col), m_geo.cellText(row, col)); });
        }
        // Drawn once per row outside the column loop, so the box appears even when no data column
        // is shown.
        step([&] { DrawRowCheckBox(row); });
    }
}

void GridPainter::DrawRowCheckBox(int32_t row) const {
    const Rect box = m_geo.checkBox(row);
    const ResourceImage image(m_dc, document::GetChecked(g, row) ? "#102" : "#101");
    image.copyTo(box.left, box.top, kCheckBoxSize.width, kCheckBoxSize.height);
}

void GridPainter::DrawFocus() const {
    const int32_t line = g.m_iCurLine;
    const int32_t col = g.m_iCurCol;
    if (!m_geo.rows().contains(line) || (col >= 0 && !m_geo.cols().contains(col))) return;
    const RECT rc = m_geo.focusRect(line, col);
    DrawFocusRect(m_dc, &rc);
}

void GridPainter::FillScrollCorner(const Rect& r) const {
    const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    const ScopedSelect brush(m_dc, grey);
    UserFunc::DrawRect(m_dc, r);
    // DrawRect has outlined the square with whatever pen is selected; FrameRect now paints its
    // border over that in the same grey.
    RECT rc = r;
    FrameRect(m_dc, &rc, grey);
}

}  // namespace marlwick
