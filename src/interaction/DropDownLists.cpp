#include "interaction/DropDownLists.h"

#include <string>

#include "interaction/SurfaceGeometry.h"
#include "mapping/FieldNames.h"
#include "matching/Matching.h"
#include "render/GridPainter.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

DropDownLists::DropDownLists(GridState& state, ControlSurface& surface) : g(state), m_surface(surface) {
    m_surface.List1().setListener(this);
    m_surface.List2().setListener(this);
}

DropDownLists::~DropDownLists() {
    m_surface.List1().setListener(nullptr);
    m_surface.List2().setListener(nullptr);
}

void DropDownLists::ShowMappingList(const GridGeometry& geo, int32_t x) {
    ListBox& list = m_surface.List1();
    int32_t col = 0;
    Point at;
    step([&] { col = geo.mappingColumnAt(x); });
    step([&] {
        g.m_iMapListCol = col;
        g.m_bMapListOpen = kTrue;
    });
    step([&] { at.x = geo.mappingListOrigin(col).x; });
    step([&] { at.y = geo.mappingListOrigin(col).y; });
    // Selecting the column's mapping raises the list's click at once, while
    // the list is already recorded as open: the flag has it ignored. A column
    // without an entry leaves the selection as it was.
    g.m_bSettingList = kTrue;
    step([&] { list.Text(g.m_strMappings.at(static_cast<std::size_t>(g.m_iMapListCol))); });
    g.m_bSettingList = kFalse;
    step([&] { list.Left(at.x); });
    step([&] { list.Top(at.y); });
    step([&] { list.Visible(true); });
    step([&] { list.SetFocus(); });
}

void DropDownLists::ShowEmployeeList(const GridGeometry& geo, int32_t y) {
    ListBox& list = m_surface.List2();
    Point at;
    step([&] { at.y = geo.employeeListOrigin(y).y; });
    step([&] { at.x = geo.employeeListOrigin(y).x; });
    step([&] { g.m_iEmpListRow = geo.employeeRowAt(y); });
    step([&] { g.m_bEmpListOpen = kTrue; });
    step([&] {
        // A line without a match leaves the selection its last use left.
        const std::string name = matching::employeeField(g, g.m_iEmpListRow, EmpName);
        if (name.empty()) return;
        g.m_bSettingList = kTrue;
        step([&] { list.Text(matching::employeeField(g, g.m_iEmpListRow, EmpName)); });
        g.m_bSettingList = kFalse;
    });
    step([&] { list.Left(at.x); });
    step([&] { list.Top(at.y); });
    step([&] { list.Visible(true); });
    step([&] { list.SetFocus(); });
}

void DropDownLists::closeMappingList() {
    step([&] { m_surface.List1().Visible(false); });
    g.m_iMapListCol = -1;
    g.m_bMapListOpen = kFalse;
}

void DropDownLists::closeEmployeeList() {
    step([&] { m_surface.List2().Visible(false); });
    g.m_iEmpListRow = -1;
    g.m_bEmpListOpen = kFalse;
}

void DropDownLists::closeVisible() {
    if (m_surface.List2().Visible()) closeEmployeeList();
    if (m_surface.List1().Visible()) closeMappingList();
}

void DropDownLists::onListClick(ListBox& list) {
    if (&list == &m_surface.List1()) {
        mappingChosen();
    } else if (&list == &m_surface.List2()) {
        employeeChosen();
    }
}

void DropDownLists::mappingChosen() {
    if (g.m_iMapListCol == -1 || g.m_bMapListOpen == 0 || g.m_bSettingList != 0) return;
    ListBox& list = m_surface.List1();
    std::string chosen;
    step([&] { chosen = list.Text(); });
    // A column beyond the mapping array stores nothing; the band is still
    // redrawn, the list still closes and a key field still matches again.
    step([&] { g.m_strMappings.set(static_cast<std::size_t>(g.m_iMapListCol), list.Text()); });
    step([&] {
        const GridGeometry geo = geometryOf(g, m_surface);
        GridPainter(m_surface.hDC(), g, geo).DrawColumnHeaders();
    });
    closeMappingList();
    if (isKeyField(chosen)) step([&] { matching::MatchUp(g, m_surface); });
}

void DropDownLists::employeeChosen() {
    if (g.m_iEmpListRow == -1 || g.m_bEmpListOpen == 0 || g.m_bSettingList != 0) return;
    ListBox& list = m_surface.List2();
    // No selected item, or a line that does not exist, stores nothing; the
    // column is still redrawn and the list closes.
    step([&] {
        const int32_t employee = Checked32(list.ItemData(list.ListIndex())) + 1;
        require(g.m_iEmpListRow >= 0 && static_cast<std::size_t>(g.m_iEmpListRow) < g.m_iEmpMatch.size(),
                "no such line");
        g.m_iEmpMatch[static_cast<std::size_t>(g.m_iEmpListRow)] = employee;
    });
    step([&] {
        const GridGeometry geo = geometryOf(g, m_surface);
        GridPainter(m_surface.hDC(), g, geo).DrawEmployeeColumn();
    });
    closeEmployeeList();
}

// Escape only hides the list; the open flag and the recorded column or line
// stay until the list loses the focus or opens again.
void DropDownLists::onListKeyPress(ListBox& list, int16_t& keyAscii) {
    if (keyAscii == kKeyEscape) step([&] { list.Visible(false); });
}

void DropDownLists::onListLostFocus(ListBox& list) {
    if (&list == &m_surface.List1()) {
        closeMappingList();
    } else if (&list == &m_surface.List2()) {
        closeEmployeeList();
    }
}

}  // namespace marlwick
