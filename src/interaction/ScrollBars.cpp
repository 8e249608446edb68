// The two scroll bars: ranged, placed and shown at the end of every paint
// pass; a change of a bar's value moves the first shown row or column.
#include "control/Control.h"
#include "render/Primitives.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

void Control::ConfigureScrollBars() {
    ScrollBar& v = m_surface.VScroll1();
    ScrollBar& h = m_surface.HScroll1();
    auto scaleWidth = [&] { return roundToInt32(m_surface.ScaleWidth()); };
    auto scaleHeight = [&] { return roundToInt32(m_surface.ScaleHeight()); };

    if (g.m_bVScroll != 0) {
        step([&] { v.Max(g.m_iRows); });  // fails past 32767 lines: the bar keeps its maximum
        step([&] { v.Min(g.m_bHasHeaders != 0 ? 1 : 0); });
        step([&] { v.Left(checkedSub(scaleWidth(), v.Width())); });
        step([&] { v.Top(0); });
        // Raises the change notification when the value differs; outside the
        // bar's range it fails and the bar keeps its value.
        step([&] { v.Value(g.m_iTopRow); });
        step([&] { v.Height(g.m_bHScroll != 0 ? checkedSub(scaleHeight(), h.Height()) : scaleHeight()); });
        step([&] { v.Visible(true); });
    } else {
        step([&] { v.Visible(false); });
    }

    if (g.m_bHScroll != 0) {
        step([&] { h.Max(g.m_iCols); });
        step([&] { h.Min(0); });
        step([&] { h.Left(0); });
        step([&] { h.Top(checkedSub(scaleHeight(), h.Height())); });
        step([&] { h.Width(g.m_bVScroll != 0 ? checkedSub(scaleWidth(), v.Width()) : scaleWidth()); });
        step([&] { h.Visible(true); });
    } else {
        step([&] { h.Visible(false); });
    }

    if (g.m_bHScroll != 0 && g.m_bVScroll != 0)
        step([&] { FillScrollCorner(Rect{v.Left(), h.Top(), scaleWidth(), scaleHeight()}); });
}

void Control::OnVScrollChange() {
    if (!m_surface.VScroll1().Visible()) return;
    g.m_iTopRow = m_surface.VScroll1().Value();
    m_surface.Refresh();
}

void Control::OnHScrollChange() {
    if (!m_surface.HScroll1().Visible()) return;
    g.m_iLeftCol = m_surface.HScroll1().Value();
    m_surface.Refresh();
}

}  // namespace marlwick
