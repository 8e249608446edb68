#include "render/Primitives.h"

#include <algorithm>
#include <limits>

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

int32_t fitOnSurface(int32_t extent, int32_t pitch) {
    const int64_t fit = int64_t{std::max(extent, 0)} / std::max(pitch, 1) + 2;
    return static_cast<int32_t>(std::min<int64_t>(fit, std::numeric_limits<int32_t>::max()));
}

namespace {

ShownRange atMost(ShownRange range, int32_t count) {
    if (!range.empty() && int64_t{range.last} - range.first >= count)
        range.last = static_cast<int32_t>(int64_t{range.first} + count - 1);
    return range;
}

}  // namespace

ShownRange paintedRows(const GridState& g, int32_t surfaceHeight) {
    return atMost(shownRows(g), fitOnSurface(surfaceHeight, g.m_iRowHeight));
}

ShownRange paintedCols(const GridState& g, int32_t surfaceWidth) {
    return atMost(shownCols(g), fitOnSurface(surfaceWidth, g.m_iColWidth));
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
