#include "render/Layout.h"

#include <string>

#include "render/Primitives.h"
#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

using UserFunc::MaxLong;
using UserFunc::RectHeight;
using UserFunc::RectWidth;

namespace {

// Wide enough for the number of the last line counted as if there were no
// header line (the larger), between the frame and a margin on either side.
void fitLineNumbers(GridState& g, HDC dc) {
    const std::string largest = std::to_string(int64_t{g.m_iRows} + 1);
    const Checked32 needed = Checked32(gridTextWidth(dc, largest)) + Checked32(g.m_iTextMarginX) * 2 + 2;
    g.m_iLineNoWidth = MaxLong(g.m_iLineNoWidth, needed.value());
}

void MeasureFont(GridState& g, HDC dc) {
    TEXTMETRICA tm{};
    step([&] { require(GetTextMetricsA(dc, &tm) != 0, "GetTextMetricsA failed"); });
    step([&] { g.m_iRowHeight = roundToInt32(tm.tmHeight * 1.4); });
    step([&] { g.m_iColWidth = Checked32(tm.tmAveCharWidth) * 15; });
    // The 13-pixel check box sits exactly centred when the row height minus 13
    // is even. The remainder takes the dividend's sign, so heights below 13
    // are left alone.
    step([&] {
        if ((Checked32(g.m_iRowHeight) - 13) % 2 == 1) g.m_iRowHeight = Checked32(g.m_iRowHeight) + 1;
    });
    step([&] { g.m_iLineNoWidth = Checked32(tm.tmAveCharWidth) * 7; });
    if (g.m_bFitLineNumbers) step([&] { fitLineNumbers(g, dc); });
    step([&] {
        g.m_iCheckWidth = 21;
        g.m_iEmpWidth = 120;
    });
}

// With every column the uniform width, the count that fits decides; with
// widths set, whether all the columns together are wider than the room the
// count is taken in (the data area before the vertical bar is taken off).
bool columnsNeedBar(const GridState& g, SurfaceSizes sizes) {
    if (g.m_colWidths.empty()) return g.m_iVisibleCols < Checked32(g.m_iCols) + 1;
    const int32_t bar = g.m_bVScroll != 0 ? sizes.bars.width : 0;
    const int64_t room = (Checked32(RectWidth(g.m_rcCells)) + bar - g.m_iCheckWidth).value();
    return g.m_colWidths.offset(g.m_iCols, g.m_iColWidth) > room;
}

}  // namespace

void LayoutRectangles(GridState& g, HDC dc, SurfaceSizes sizes) {
    step([&] { MeasureFont(g, dc); });
    Checked32 hb = 0;  // the header band's bottom
    step([&] { hb = Checked32(2) * g.m_iRowHeight; });
    const int32_t w = sizes.client.width;
    const int32_t h = sizes.client.height;

    step([&] { g.m_rcLineNos = Rect{0, hb, g.m_iLineNoWidth, h}; });
    step([&] {
        const Checked32 left = g.m_rcLineNos.right;
        g.m_rcEmployees = Rect{left, hb, left + g.m_iEmpWidth, h};
    });
    step([&] { g.m_rcHeader = Rect{g.m_rcEmployees.right, 0, w, hb}; });
    step([&] { g.m_rcMapStrip = Rect{Checked32(g.m_rcHeader.left) + g.m_iCheckWidth, hb - 18, g.m_rcHeader.right, hb - 2}; });
    step([&] {
        // The right edge is clamped against the line-number column, not the
        // data area's own left edge: in a control narrower than the two side
        // columns the data area's right edge lies left of its left edge.
        const Checked32 lnRight = g.m_rcLineNos.right;
        g.m_rcCells = Rect{lnRight + g.m_iEmpWidth, hb, lnRight + MaxLong(w - lnRight, 0), hb + MaxLong(h - hb, 0)};
    });
    step([&] { g.m_rcCorner = Rect{0, 0, g.m_rcLineNos.right, hb}; });
    step([&] {
        g.m_rcChecks = Rect{g.m_rcCells.left, g.m_rcCells.top, Checked32(g.m_rcCells.left) + g.m_iCheckWidth,
                            g.m_rcCells.bottom};
    });
    step([&] { g.m_iVisibleCols = (Checked32(RectWidth(g.m_rcCells)) - g.m_iCheckWidth) / g.m_iColWidth + 1; });
    step([&] { g.m_iVisibleRows = Checked32(RectHeight(g.m_rcCells)) / g.m_iRowHeight; });
    // Whether a bar is needed is decided once, from the counts taken before
    // either bar is subtracted.
    step([&] {
        if (g.m_iVisibleRows < Checked32(g.m_iRows) + 1) {
            g.m_bVScroll = kTrue;
            g.m_rcCells.right = Checked32(g.m_rcCells.right) - sizes.bars.width;
        } else {
            g.m_bVScroll = kFalse;
        }
    });
    step([&] {
        if (columnsNeedBar(g, sizes)) {
            g.m_bHScroll = kTrue;
            g.m_rcCells.bottom = Checked32(g.m_rcCells.bottom) - sizes.bars.height;
        } else {
            g.m_bHScroll = kFalse;
        }
    });
}

}  // namespace marlwick
