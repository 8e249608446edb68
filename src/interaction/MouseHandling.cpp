#include "interaction/MouseHandling.h"

#include "interaction/SurfaceGeometry.h"
#include "platform/gdi/Gdi.h"
#include "render/GridPainter.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

void MouseDown(GridState& g, ControlSurface& surface, DropDownLists& lists, MouseArgs& args) {
    if (g.m_iRows == 0 && g.m_iCols == 0) return;  // nothing loaded: no test and no event
    POINT at{};
    // Every button and modifier is handled alike; the tests are independent
    // and all use the same rounded point.
    if (step([&] { at = POINT{roundToInt32(args.X), roundToInt32(args.Y)}; })) {
        step([&] {
            if (PtInRect(&g.m_rcChecks, at)) ToggleRowCheck(g, surface, at.y);
        });
        step([&] {
            if (PtInRect(&g.m_rcMapStrip, at)) lists.ShowMappingList(at.x);
        });
        step([&] {
            if (PtInRect(&g.m_rcCells, at)) lists.closeVisible();
        });
        step([&] {
            if (PtInRect(&g.m_rcEmployees, at)) lists.ShowEmployeeList(at.y);
        });
    }
    surface.RaiseEvent(evMouseDown, {.mouse = &args});
}

void ToggleRowCheck(GridState& g, ControlSurface& surface, int32_t y) {
    const GridGeometry geo = geometryOf(g, surface);
    const int32_t row = geo.checkRowAt(y);
    if (row < 0 || row > g.m_iRows) return;  // below the last line
    require(static_cast<std::size_t>(row) < g.m_bChecked.size(), "no such line");
    Bool16& flag = g.m_bChecked[static_cast<std::size_t>(row)];
    flag = flag != 0 ? kFalse : kTrue;
    // One 13 x 13 box, drawn where the paint pass draws it, from the new
    // flag; if the image cannot be drawn the flag has still changed and the
    // next paint shows it.
    step([&] { GridPainter(surface.hDC(), g, geo).DrawRowCheckBox(row); });
}

}  // namespace marlwick
