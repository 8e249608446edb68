#include "interaction/MouseHandling.h"

#include "interaction/ColumnResize.h"
#include "interaction/KeyboardNavigation.h"
#include "interaction/SurfaceGeometry.h"
#include "platform/gdi/Gdi.h"
#include "render/GridPainter.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// The four tests stand alone, none a branch of another: a press on a check
// box lies in the data area too, so it flips the box and then closes a list,
// and hit(), which names one part, cannot route a press. All four use the
// same rounded point and one geometry.
void testPress(GridState& g, ControlSurface& surface, DropDownLists& lists, Point at) {
    const GridGeometry geo = geometryOf(g, surface);
    step([&] {
        const Rect checks = geo.checkColumn();
        if (PtInRect(&checks, at)) ToggleRowCheck(g, surface, geo, at.y);
    });
    step([&] {
        const Rect strip = geo.mappingStrip();
        if (PtInRect(&strip, at)) lists.ShowMappingList(geo, at.x);
    });
    step([&] {
        const Rect area = geo.dataArea();
        if (PtInRect(&area, at)) lists.closeVisible();
    });
    step([&] {
        const Rect employees = geo.employeeColumn();
        if (PtInRect(&employees, at)) lists.ShowEmployeeList(geo, at.y);
    });
}

}  // namespace

void MouseDown(GridState& g, ControlSurface& surface, DropDownLists& lists, MouseArgs& args) {
    if (g.m_iRows == 0 && g.m_iCols == 0) return;  // nothing loaded: no test and no event
    // Every button and modifier is handled alike.
    step([&] {
        const Point at{roundToInt32(args.X), roundToInt32(args.Y)};
        // What the press lands on, before it opens or closes anything.
        GridHit landed;
        if (g.m_bKeyboardNavigation) step([&] { landed = geometryOf(g, surface).hit(at); });
        if (!beginColumnSizing(g, surface, at, args.Button)) testPress(g, surface, lists, at);
        if (g.m_bKeyboardNavigation) step([&] { makeCurrentAt(g, surface, landed); });
    });
    surface.RaiseEvent(evMouseDown, {.mouse = &args});
}

void ToggleRowCheck(GridState& g, ControlSurface& surface, const GridGeometry& geo, int32_t y) {
    const int32_t row = geo.checkRowAt(y);
    if (row < 0 || row > g.m_iRows) return;  // below the last line
    require(static_cast<std::size_t>(row) < g.m_bChecked.size(), "no such line");
    Bool16& flag = g.m_bChecked[static_cast<std::size_t>(row)];
    flag = flag != 0 ? kFalse : kTrue;
    g.m_changes.checks.add(row);
    // One 13 x 13 box, drawn where the paint pass draws it, from the new
    // flag; if the image cannot be drawn the flag has still changed and the
    // next paint shows it.
    step([&] { GridPainter(surface.hDC(), g, geo).DrawRowCheckBox(row); });
}

namespace {

void setCheck(GridState& g, ControlSurface& surface, const GridGeometry& geo, int32_t row, bool value) {
    if (row < g.firstDataRow() || row > g.m_iRows) return;
    require(static_cast<std::size_t>(row) < g.m_bChecked.size(), "no such line");
    Bool16& flag = g.m_bChecked[static_cast<std::size_t>(row)];
    if ((flag != 0) == value) return;
    flag = value ? kTrue : kFalse;
    g.m_changes.checks.add(row);
    // A line scrolled out of view shows its flag at the next paint.
    if (geo.rows().contains(row)) step([&] { GridPainter(surface.hDC(), g, geo).DrawRowCheckBox(row); });
}

}  // namespace

void flipCheck(GridState& g, ControlSurface& surface, const GridGeometry& geo, int32_t row) {
    if (row < 0 || static_cast<std::size_t>(row) >= g.m_bChecked.size()) return;
    setCheck(g, surface, geo, row, g.m_bChecked[static_cast<std::size_t>(row)] == 0);
}

void SetChecked(GridState& g, ControlSurface& surface, int32_t row, bool value) {
    setCheck(g, surface, geometryOf(g, surface), row, value);
}

}  // namespace marlwick
