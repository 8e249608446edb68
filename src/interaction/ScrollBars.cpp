#include "interaction/ScrollBars.h"

#include <algorithm>

#include "interaction/SurfaceGeometry.h"
#include "render/GridGeometry.h"
#include "render/Layout.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// While the control sets the bars, their change notifications are its own.
class SettingBars {
public:
    explicit SettingBars(GridState& state) : g(state), m_was(state.m_bSettingBars) { g.m_bSettingBars = kTrue; }
    ~SettingBars() { g.m_bSettingBars = m_was; }
    SettingBars(const SettingBars&) = delete;
    SettingBars& operator=(const SettingBars&) = delete;

private:
    GridState& g;
    Bool16 m_was;
};

// Between the ends, whichever way round they are given.
int32_t within(int32_t value, int32_t end1, int32_t end2) {
    return std::clamp(value, std::min(end1, end2), std::max(end1, end2));
}

}  // namespace

void layOut(GridState& g, ControlSurface& surface) {
    const int32_t uniformBefore = g.m_iColWidth;
    step([&] { LayoutRectangles(g, surface.hDC(), surfaceSizes(surface)); });
    if (g.m_iColWidth != uniformBefore) g.m_changes.widths.addAll();
    step([&] { ConfigureScrollBars(g, surface); });
}

void ConfigureScrollBars(GridState& g, ControlSurface& surface) {
    ScrollBar& v = surface.VScroll1();
    ScrollBar& h = surface.HScroll1();
    const SettingBars setting(g);
    // The position first, so that the page (which depends on the first
    // column shown, where columns have widths of their own) is the one the
    // grid will be drawn with.
    const int32_t vMin = g.firstDataRow();
    if (g.m_bVScroll != 0) g.m_iTopRow = within(g.m_iTopRow, vMin, g.m_iRows);
    if (g.m_bHScroll != 0) g.m_iLeftCol = within(g.m_iLeftCol, 0, g.m_iCols);
    const GridGeometry geometry = geometryOf(g, surface);

    if (g.m_bVScroll != 0) {
        step([&] { v.Min(vMin); });
        step([&] { v.Max(g.m_iRows); });
        step([&] { v.Value(g.m_iTopRow); });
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
        step([&] { h.Value(g.m_iLeftCol); });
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
}

bool scrollTo(GridState& g, ControlSurface& surface, int32_t topRow, int32_t leftCol) {
    const int32_t top = g.m_iTopRow;
    const int32_t left = g.m_iLeftCol;
    if (g.m_bVScroll != 0) g.m_iTopRow = topRow;
    if (g.m_bHScroll != 0) g.m_iLeftCol = leftCol;
    if (g.m_iTopRow == top && g.m_iLeftCol == left) return false;
    ConfigureScrollBars(g, surface);
    if (g.m_iTopRow == top && g.m_iLeftCol == left) return false;
    surface.Refresh();
    return true;
}

// A bar the layout does not need is out of play: its value moves nothing.
void OnVScrollChange(GridState& g, ControlSurface& surface) {
    if (g.m_bSettingBars != 0 || g.m_bVScroll == 0) return;
    scrollTo(g, surface, surface.VScroll1().Value(), g.m_iLeftCol);
}

void OnHScrollChange(GridState& g, ControlSurface& surface) {
    if (g.m_bSettingBars != 0 || g.m_bHScroll == 0) return;
    scrollTo(g, surface, g.m_iTopRow, surface.HScroll1().Value());
}

}  // namespace marlwick
