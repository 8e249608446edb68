#include "interaction/ScrollBars.h"

#include <algorithm>

#include "platform/container/ControlSurface.h"
#include "render/GridPainter.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

void ConfigureScrollBars(const GridState& g, ControlSurface& surface, const GridGeometry& geometry) {
    ScrollBar& v = surface.VScroll1();
    ScrollBar& h = surface.HScroll1();

    if (g.m_bVScroll != 0) {
        // The value is brought to the first shown row before the maximum
        // narrows the range, so a shorter file pulls in the row itself, never
        // a value the bar kept from a time it was not needed. Setting it
        // raises the change notification when it differs; outside the range
        // it fails and the bar keeps its value.
        step([&] { v.Min(g.m_bHasHeaders != 0 ? 1 : 0); });
        step([&] { v.Value(g.m_iTopRow); });
        step([&] { v.Max(g.m_iRows); });
        // A page is the rows that fit whole.
        step([&] { v.LargeChange(std::max(g.m_iVisibleRows, 1)); });
        step([&] { v.Left(geometry.verticalBar().left); });
        step([&] { v.Top(geometry.verticalBar().top); });
        step([&] {
            const Rect bar = geometry.verticalBar();
            v.Height(Checked32(bar.bottom) - bar.top);
        });
        step([&] { v.Visible(true); });
    } else {
        step([&] { v.Visible(false); });
    }

    if (g.m_bHScroll != 0) {
        step([&] { h.Max(g.m_iCols); });
        step([&] { h.Min(0); });
        // A page is the columns shown whole: the count includes the one cut
        // off at the right.
        step([&] { h.LargeChange(std::max(Checked32(geometry.visibleCols()) - 1, Checked32(1))); });
        step([&] { h.Left(geometry.horizontalBar().left); });
        step([&] { h.Top(geometry.horizontalBar().top); });
        step([&] {
            const Rect bar = geometry.horizontalBar();
            h.Width(Checked32(bar.right) - bar.left);
        });
        step([&] { h.Visible(true); });
    } else {
        step([&] { h.Visible(false); });
    }

    // The square between the bars' ends: where the vertical bar's left edge
    // and the horizontal bar's top edge meet, to the client's corner.
    if (g.m_bHScroll != 0 && g.m_bVScroll != 0)
        step([&] { GridPainter(surface.hDC(), g, geometry).FillScrollCorner(geometry.scrollCorner()); });
}

// While the layout needs a bar, its value and the first shown row or column
// are one: every change of the value moves the grid, whether the bar is shown
// yet or not (a narrowed range pulls both in together). A bar the layout does
// not need is out of play: its value moves nothing.
void OnVScrollChange(GridState& g, ControlSurface& surface) {
    if (g.m_bVScroll == 0) return;
    g.m_iTopRow = surface.VScroll1().Value();
    surface.Refresh();
}

void OnHScrollChange(GridState& g, ControlSurface& surface) {
    if (g.m_bHScroll == 0) return;
    g.m_iLeftCol = surface.HScroll1().Value();
    surface.Refresh();
}

}  // namespace marlwick
