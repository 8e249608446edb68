#include "interaction/DropDownLists.h"

#include <algorithm>
#include <memory>
#include <string>

#include "interaction/MessageScope.h"
#include "interaction/SurfaceGeometry.h"
#include "mapping/FieldNames.h"
#include "matching/Matching.h"
#include "platform/window/WindowSystem.h"
#include "render/GridPainter.h"
#include "render/Primitives.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

DropDownLists::DropDownLists(GridState& state, ControlSurface& surface)
    : g(state), m_surface(surface), m_list2Width(surface.List2().Width()) {
    m_surface.List1().setListener(this);
    m_surface.List2().setListener(this);
}

DropDownLists::~DropDownLists() {
    m_surface.List1().setListener(nullptr);
    m_surface.List2().setListener(nullptr);
}

void DropDownLists::ShowMappingList(const GridGeometry& geo, int32_t x) {
    ListBox& list = m_surface.List1();
    m_typed.clear();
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
    // As a drop-down, a column mapped to no listed field opens with nothing
    // selected, so the first Down selects the first field.
    g.m_bSettingList = kTrue;
    if (g.m_bKeyboardNavigation) step([&] { list.ListIndex(-1); });
    step([&] { list.Text(g.m_strMappings.at(static_cast<std::size_t>(g.m_iMapListCol))); });
    g.m_bSettingList = kFalse;
    step([&] { list.Left(at.x); });
    step([&] { list.Top(at.y); });
    step([&] { list.Visible(true); });
    step([&] { list.SetFocus(); });
}

void DropDownLists::ShowEmployeeList(const GridGeometry& geo, int32_t y) {
    ListBox& list = m_surface.List2();
    m_typed.clear();
    Point at;
    step([&] { at.y = geo.employeeListOrigin(y).y; });
    step([&] { at.x = geo.employeeListOrigin(y).x; });
    step([&] { g.m_iEmpListRow = geo.employeeRowAt(y); });
    step([&] { g.m_bEmpListOpen = kTrue; });
    step([&] {
        // A line without a match leaves the selection its last use left; as
        // a drop-down, it opens with nothing selected.
        const std::string name = matching::employeeField(g, g.m_iEmpListRow, EmpName);
        g.m_bSettingList = kTrue;
        if (g.m_bEmployeeListDetails) step([&] { selectMatchOf(list, g.m_iEmpListRow); });
        else if (g.m_bKeyboardNavigation) step([&] { list.ListIndex(-1); });
        if (!name.empty() && !g.m_bEmployeeListDetails) step([&] { list.Text(name); });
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

namespace {

// A name with the employee's works and PPS numbers after it, those there are.
std::string detailedItem(const EmployeeRecords& records, std::size_t employee) {
    std::string item(records.field(employee, EmpName));
    std::string numbers;
    for (const EmpArray field : {EMPWorks, EmpPPS}) {
        const std::string_view number = records.field(employee, field);
        if (number.empty()) continue;
        if (!numbers.empty()) numbers += ", ";
        numbers += number;
    }
    if (!numbers.empty()) item += "  (" + numbers + ")";
    return item;
}

}  // namespace

void DropDownLists::fillEmployeeList() {
    ListBox& list = m_surface.List2();
    list.Clear();
    if (list.Width() != m_list2Width) step([&] { list.resize(m_list2Width, list.Height()); });
    // The records stay readable whatever the list's calls do to the table.
    const std::shared_ptr<const EmployeeRecords> records = g.m_strEmployees.records();
    if (!records) return;
    if (g.m_bEmployeeListDetails) step([&] {
        list.AddItem(kNoEmployeeItem);
        list.ItemData(list.NewIndex(), -1);
    });
    for (const int32_t employee : g.m_strEmployees.listed()) {
        step([&] {
            const auto at = static_cast<std::size_t>(employee);
            list.AddItem(g.m_bEmployeeListDetails ? detailedItem(*records, at) : records->field(at, EmpName));
            list.ItemData(list.NewIndex(), employee);
        });
    }
    if (g.m_bEmployeeListDetails) step([&] { widenForItems(list); });
}

// Wide enough that each item's numbers show beside its name: the widest
// item, the frame, a little room and the list's own scroll bar; never
// narrower than the list was made.
void DropDownLists::widenForItems(ListBox& list) {
    const ListBoxGeometry geo = list.geometry();
    const int64_t frame = geo.bounds().width64() - (geo.itemArea().width64() + geo.scrollBarRect().width64());
    int64_t widest = 0;
    for (int32_t i = 0; i < list.ListCount(); ++i)
        widest = std::max<int64_t>(widest, gridTextWidth(m_surface.hDC(), list.List(i)));
    const int64_t wanted = widest + frame + 2 * kItemRoom + ListBoxGeometry::kScrollBarWidth;
    list.resize(static_cast<int32_t>(std::clamp<int64_t>(wanted, m_list2Width, 32767)), list.Height());
}

// The item whose data is the line's employee, "(no employee)" (-1) for a
// line matched to nobody.
void DropDownLists::selectMatchOf(ListBox& list, int32_t line) {
    int32_t employee = -1;
    if (line >= 0 && static_cast<std::size_t>(line) < g.m_iEmpMatch.size())
        employee = g.m_iEmpMatch[static_cast<std::size_t>(line)] - 1;
    int32_t found = -1;
    for (int32_t i = 0; i < list.ListCount() && found < 0; ++i)
        if (list.ItemData(i) == employee) found = i;
    list.ListIndex(found);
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
        // The items' data are the employees (-1 for "(no employee)"), the
        // one the list was filled with.
        const int32_t employee = Checked32(m_surface.List2().ItemData(picked)) + 1;
        require(g.m_iEmpListRow >= 0 && static_cast<std::size_t>(g.m_iEmpListRow) < g.m_iEmpMatch.size(),
                "no such line");
        int32_t& match = g.m_iEmpMatch[static_cast<std::size_t>(g.m_iEmpListRow)];
        g.m_handMatches.set(g.m_iEmpListRow, true);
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

template <typename Move>
void DropDownLists::browse(ListBox& list, Move move) {
    g.m_bSettingList = kTrue;
    step([&] { move(list); });
    g.m_bSettingList = kFalse;
}

bool DropDownLists::onListKeyDown(ListBox& list, int16_t keyCode, int16_t shift) {
    if (!g.m_bKeyboardNavigation) return false;
    const MessageScope scope(g, m_surface);
    if (keyCode == kKeyUp && (shift & kAltMask) != 0) {
        commitSelection(list);
        return true;
    }
    bool moved = false;
    browse(list, [&](ListBox& l) { moved = l.moveByKey(keyCode); });
    if (moved) m_typed.clear();
    return moved;
}

bool DropDownLists::onListCharacter(ListBox& list, int16_t keyAscii) {
    if (!g.m_bKeyboardNavigation) return false;
    const MessageScope scope(g, m_surface);
    switch (keyAscii) {
        case kKeyReturn:
        case kKeySpace: commitSelection(list); return true;
        case kKeyEscape: closeList(list); return true;
        default: break;
    }
    if (keyAscii < 33 || keyAscii > 126) return false;
    typeAhead(list, static_cast<char>(keyAscii));
    return true;
}

// The letters typed within kTypeAheadMs of each other make one prefix,
// looked for from the selection on, so a longer prefix stays on an item that
// still fits; a letter repeated alone steps on among the items it begins.
void DropDownLists::typeAhead(ListBox& list, char typed) {
    const int64_t now = list.system() ? list.system()->now() : 0;
    if (now - m_lastTypedMs > kTypeAheadMs) m_typed.clear();
    m_lastTypedMs = now;
    m_typed += typed;
    const bool repeated = m_typed.find_first_not_of(m_typed.front()) == std::string::npos;
    const int32_t from = list.ListIndex() + (repeated ? 1 : 0);
    int32_t found = list.findByPrefix(m_typed, from);
    if (found < 0 && repeated) found = list.findByPrefix(m_typed.substr(0, 1), from);
    if (found >= 0) browse(list, [&](ListBox& l) { l.ListIndex(found); });
}

void DropDownLists::commitSelection(ListBox& list) {
    m_typed.clear();
    if (list.ListIndex() < 0) {
        closeList(list);
        return;
    }
    if (&list == &m_surface.List1()) {
        mappingChosen();
    } else if (&list == &m_surface.List2()) {
        employeeChosen();
    }
}

void DropDownLists::closeList(ListBox& list) {
    m_typed.clear();
    if (&list == &m_surface.List1()) {
        closeMappingList();
    } else if (&list == &m_surface.List2()) {
        closeEmployeeList();
    }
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
