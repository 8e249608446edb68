// Layout geometry: every rectangle and size the grid is drawn from, worked out
// in one place from the font's metrics and the client size.
#include "control/Control.h"
#include "platform/gdi/Gdi.h"
#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

using UserFunc::MaxLong;
using UserFunc::RectHeight;
using UserFunc::RectWidth;

void Control::MeasureFont() {
    TEXTMETRICA tm{};
    step([&] { require(GetTextMetricsA(m_surface.hDC(), &tm) != 0, "GetTextMetricsA failed"); });
    step([&] { g.m_iRowHeight = roundToInt32(tm.tmHeight * 1.4); });
    step([&] { g.m_iColWidth = checkedMul(tm.tmAveCharWidth, 15); });
    // The 13-pixel check box sits exactly centred when the row height minus 13
    // is even. The remainder takes the dividend's sign, so heights below 13
    // are left alone.
    step([&] {
        if (checkedSub(g.m_iRowHeight, 13) % 2 == 1) g.m_iRowHeight = checkedAdd(g.m_iRowHeight, 1);
    });
    step([&] { g.m_iLineNoWidth = checkedMul(tm.tmAveCharWidth, 7); });
    step([&] {
        g.m_iCheckWidth = 21;
        g.m_iEmpWidth = 120;
    });
}

void Control::LayoutRectangles() {
    step([&] { MeasureFont(); });
    int32_t hb = 0;  // the header band's bottom
    step([&] { hb = checkedMul(2, g.m_iRowHeight); });
    auto scaleWidth = [&] { return roundToInt32(m_surface.ScaleWidth()); };
    auto scaleHeight = [&] { return roundToInt32(m_surface.ScaleHeight()); };

    step([&] { g.m_rcLineNos = Rect{0, hb, g.m_iLineNoWidth, scaleHeight()}; });
    step([&] {
        const int32_t left = g.m_rcLineNos.right;
        g.m_rcEmployees = Rect{left, hb, checkedAdd(left, g.m_iEmpWidth), scaleHeight()};
    });
    step([&] { g.m_rcHeader = Rect{g.m_rcEmployees.right, 0, scaleWidth(), hb}; });
    step([&] {
        g.m_rcMapStrip = Rect{checkedAdd(g.m_rcHeader.left, g.m_iCheckWidth), checkedSub(hb, 18),
                              g.m_rcHeader.right, checkedSub(hb, 2)};
    });
    step([&] {
        // The right edge is clamped against the line-number column, not the
        // data area's own left edge: in a control narrower than the two side
        // columns the data area's right edge lies left of its left edge.
        const int32_t lnRight = g.m_rcLineNos.right;
        g.m_rcCells = Rect{checkedAdd(lnRight, g.m_iEmpWidth), hb,
                           checkedAdd(lnRight, MaxLong(checkedSub(scaleWidth(), lnRight), 0)),
                           checkedAdd(hb, MaxLong(checkedSub(scaleHeight(), hb), 0))};
    });
    step([&] { g.m_rcCorner = Rect{0, 0, g.m_rcLineNos.right, hb}; });
    step([&] {
        g.m_rcChecks = Rect{g.m_rcCells.left, g.m_rcCells.top, checkedAdd(g.m_rcCells.left, g.m_iCheckWidth),
                            g.m_rcCells.bottom};
    });
    step([&] {
        g.m_iVisibleCols =
            checkedAdd(checkedDiv(checkedSub(RectWidth(g.m_rcCells), g.m_iCheckWidth), g.m_iColWidth), 1);
    });
    step([&] { g.m_iVisibleRows = checkedDiv(RectHeight(g.m_rcCells), g.m_iRowHeight); });
    // Whether a bar is needed is decided once, from the counts taken before
    // either bar is subtracted.
    step([&] {
        if (g.m_iVisibleRows < checkedAdd(g.m_iRows, 1)) {
            g.m_bVScroll = kTrue;
            g.m_rcCells.right = checkedSub(g.m_rcCells.right, m_surface.VScroll1().Width());
        } else {
            g.m_bVScroll = kFalse;
        }
    });
    step([&] {
        if (g.m_iVisibleCols < checkedAdd(g.m_iCols, 1)) {
            g.m_bHScroll = kTrue;
            g.m_rcCells.bottom = checkedSub(g.m_rcCells.bottom, m_surface.HScroll1().Height());
        } else {
            g.m_bHScroll = kFalse;
        }
    });
}

}  // namespace marlwick
