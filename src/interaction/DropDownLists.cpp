#include "interaction/DropDownLists.h"

#include <memory>
#include <string>

#include "interaction/MessageScope.h"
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

// The items come from the state whole: the lists hold what they show, and
// nothing is read back from them but the person's pick.
void DropDownLists::fillFieldList() {
    ListBox& list = m_surface.List1();
    list.Clear();
    for (const std::string& name : g.m_strFieldList) step([&] { list.AddItem(name); });
}

void DropDownLists::fillEmployeeList() {
    ListBox& list = m_surface.List2();
    list.Clear();
    // The records stay readable whatever the list's calls do to the table.
    const std::shared_ptr<const EmployeeRecords> records = g.m_strEmployees.records();
    if (!records) return;
    for (const int32_t employee : g.m_strEmployees.listed()) {
        step([&] {
            list.AddItem(records->field(static_cast<std::size_t>(employee), EmpName));
            list.ItemData(list.NewIndex(), employee);
        });
    }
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
    const MessageScope scope(g, m_surface);
    if (&list == &m_surface.List1()) {
        mappingChosen();
    } else if (&list == &m_surface.List2()) {
        employeeChosen();
    }
}

void DropDownLists::mappingChosen() {
    if (g.m_iMapListCol == -1 || g.m_bMapListOpen == 0 || g.m_bSettingList != 0) return;
    // The pick is the list's; the name is the field list's.
    std::string chosen;
    step([&] {
        const int32_t picked = m_surface.List1().ListIndex();
        if (picked >= 0) chosen = g.m_strFieldList.at(static_cast<std::size_t>(picked));
    });
    // A column beyond the mapping array stores nothing; the band is still
    // redrawn, the list still closes and a key field still matches again.
    step([&] {
        const auto col = static_cast<std::size_t>(g.m_iMapListCol);
        if (g.m_strMappings.at(col) == chosen) return;
        g.m_strMappings.set(col, chosen);
        g.m_changes.mappings.add(g.m_iMapListCol);
    });
    step([&] {
        const GridGeometry geo = geometryOf(g, m_surface);
        GridPainter(m_surface.hDC(), g, geo).DrawColumnHeaders();
    });
    closeMappingList();
    if (isKeyField(chosen)) step([&] { matching::MatchUp(g, m_surface); });
}

void DropDownLists::employeeChosen() {
    if (g.m_iEmpListRow == -1 || g.m_bEmpListOpen == 0 || g.m_bSettingList != 0) return;
    // No selected item, or a line that does not exist, stores nothing; the
    // column is still redrawn and the list closes.
    step([&] {
        const int32_t picked = m_surface.List2().ListIndex();
        require(picked >= 0, "no employee picked");
        const int32_t employee = Checked32(g.m_strEmployees.listed().at(static_cast<std::size_t>(picked))) + 1;
        require(g.m_iEmpListRow >= 0 && static_cast<std::size_t>(g.m_iEmpListRow) < g.m_iEmpMatch.size(),
                "no such line");
        int32_t& match = g.m_iEmpMatch[static_cast<std::size_t>(g.m_iEmpListRow)];
        if (match == employee) return;
        match = employee;
        g.m_changes.matches.add(g.m_iEmpListRow);
        g.m_changes.matchedByHand = true;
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
    const MessageScope scope(g, m_surface);
    if (keyAscii == kKeyEscape) step([&] { list.Visible(false); });
}

void DropDownLists::onListLostFocus(ListBox& list) {
    const MessageScope scope(g, m_surface);
    if (&list == &m_surface.List1()) {
        closeMappingList();
    } else if (&list == &m_surface.List2()) {
        closeEmployeeList();
    }
}

}  // namespace marlwick
