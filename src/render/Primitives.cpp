#include "render/Primitives.h"

#include "control/Control.h"
#include "render/GdiScope.h"

#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

using UserFunc::MinLong;

ShownRange shownRows(const GridState& g) {
    return {g.m_iTopRow,
            checkedAdd(g.m_iTopRow, MinLong(g.m_iVisibleRows, checkedSub(g.m_iRows, g.m_iTopRow)))};
}

ShownRange shownCols(const GridState& g) {
    return {g.m_iLeftCol,
            checkedSub(checkedAdd(g.m_iLeftCol, MinLong(g.m_iVisibleCols, checkedSub(g.m_iCols, g.m_iLeftCol))), 1)};
}

void drawCellFrame(HDC dc, const Rect& r) {
    // The flags travel as the sign-extended 16-bit values 0x8003 and 0x800C.
    RECT rc = r;
    DrawEdge(dc, &rc, BDR_RAISEDINNER, 0xFFFF8003u);
    DrawEdge(dc, &rc, BDR_RAISEDOUTER, 0xFFFF800Cu);
}

void UserFunc::DrawRect(HDC dc, const Rect& r) {
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void Control::FillScrollCorner(const Rect& r) {
    const HDC hdc = m_surface.hDC();
    const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    const ScopedSelect brush(hdc, grey);
    UserFunc::DrawRect(hdc, r);
    RECT rc = r;
    FrameRect(hdc, &rc, grey);
}

}  // namespace marlwick
