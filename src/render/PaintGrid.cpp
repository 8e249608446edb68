// The paint pass: frames, side columns, header band, grid lines, cells with
// their check boxes, then the scroll bars. Each procedure is one step: a
// procedure that stops early lets the pass go on, so a pass always reaches
// ConfigureScrollBars.
#include "control/Control.h"
#include "render/GdiScope.h"
#include "render/Primitives.h"
#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

using UserFunc::MaxLong;
using UserFunc::MinLong;

void Control::PaintGrid() {
    step([&] { drawCellFrame(m_surface.hDC(), g.m_rcCorner); });
    step([&] { DrawEmployeeColumn(); });
    step([&] { DrawLineNumbers(); });
    step([&] { DrawColumnHeaders(); });
    step([&] { DrawGridLines(); });
    step([&] { DrawCells(); });
    step([&] { ConfigureScrollBars(); });
}

void Control::DrawGridLines() {
    const HDC hdc = m_surface.hDC();
    step([&] {
        const ScopedSelect brush(hdc, GetStockObject(WHITE_BRUSH));
        const ScopedSelect pen(hdc, GetStockObject(WHITE_PEN));
        UserFunc::DrawRect(hdc, g.m_rcCells);
    });

    const OwnedObject grey(CreatePen(PS_SOLID, 0, RGB(192, 192, 192)));
    const ScopedSelect pen(hdc, grey.get());
    const int32_t left = g.m_rcCells.left;
    const int32_t top = g.m_rcCells.top;

    int32_t xr = 0;
    int32_t yb = 0;
    // A window scrolled past the end of a shorter file (the first shown row
    // or column beyond the last) shows no lines or columns: the ends are kept
    // from reaching back over the header band and the side columns.
    step([&] {
        xr = checkedAdd(checkedAdd(left, g.m_iCheckWidth),
                        MaxLong(MinLong(checkedMul(checkedSub(g.m_iCols, g.m_iLeftCol), g.m_iColWidth),
                                        checkedMul(g.m_iVisibleCols, g.m_iColWidth)),
                                0));
    });
    step([&] {
        yb = checkedAdd(
            top, MaxLong(MinLong(checkedMul(checkedAdd(checkedSub(g.m_iRows, g.m_iTopRow), 1), g.m_iRowHeight),
                                 checkedMul(checkedAdd(g.m_iVisibleRows, 1), g.m_iRowHeight)),
                         0));
    });
    // Each horizontal line is the last pixel row of a shown row.
    step([&] {
        const int32_t count =
            MinLong(checkedAdd(MinLong(g.m_iRows, MinLong(g.m_iVisibleRows, checkedSub(g.m_iRows, g.m_iTopRow))), 1),
                    fitOnSurface(roundToInt32(m_surface.ScaleHeight()), g.m_iRowHeight));
        for (int32_t i = 1; i <= count; ++i) {
            step([&] {
                const int32_t y = checkedSub(checkedAdd(top, checkedMul(i, g.m_iRowHeight)), 1);
                MoveToEx(hdc, left, y, nullptr);
                LineTo(hdc, xr, y);
            });
        }
    });
    // Each vertical line is the last pixel column of the check-box column or
    // of a shown data column.
    step([&] {
        int32_t x = checkedSub(checkedAdd(left, g.m_iCheckWidth), 1);
        const int32_t count =
            MinLong(MinLong(checkedAdd(g.m_iCols, 1),
                            checkedAdd(MinLong(g.m_iVisibleCols, checkedSub(g.m_iCols, g.m_iLeftCol)), 1)),
                    fitOnSurface(roundToInt32(m_surface.ScaleWidth()), g.m_iColWidth));
        for (int32_t i = 1; i <= count; ++i) {
            step([&] {
                MoveToEx(hdc, x, top, nullptr);
                LineTo(hdc, x, yb);
            });
            if (!step([&] { x = checkedAdd(x, g.m_iColWidth); })) break;
        }
    });
}

Rect Control::CellRectFor(int32_t rowOffset, int32_t colOffset) const {
    Rect r;
    r.left = checkedAdd(checkedAdd(checkedAdd(g.m_rcCells.left, g.m_iCheckWidth), checkedMul(colOffset, g.m_iColWidth)),
                        g.m_iTextMarginX);
    r.top = checkedAdd(checkedAdd(g.m_rcCells.top, checkedMul(rowOffset, g.m_iRowHeight)), g.m_iTextMarginY);
    r.right = checkedAdd(r.left, g.m_iColWidth);
    r.bottom = checkedAdd(r.top, g.m_iRowHeight);
    return r;
}

void Control::DrawCells() {
    if (g.m_iRows == 0 && g.m_iCols == 0) return;
    const HDC hdc = m_surface.hDC();
    const ShownRange rows = paintedRows(g, roundToInt32(m_surface.ScaleHeight()));
    const ShownRange cols = paintedCols(g, roundToInt32(m_surface.ScaleWidth()));
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        const auto row = static_cast<int32_t>(r);
        for (int64_t c = cols.first; c <= cols.last; ++c) {
            const auto col = static_cast<int32_t>(c);
            step([&] {
                RECT rc = CellRectFor(checkedSub(row, g.m_iTopRow), checkedSub(col, g.m_iLeftCol));
                const std::string_view text = g.m_strCells.cell(row, col);
                DrawTextA(hdc, text.data(), static_cast<int32_t>(text.size()), &rc, kGridText);
            });
        }
        step([&] { DrawRowCheckBox(row); });
    }
}

}  // namespace marlwick
