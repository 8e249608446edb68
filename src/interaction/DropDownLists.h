#pragma once
// The two in-place drop-down lists: List1, the field list, opened under a
// column's mapping box, and List2, the employee list, opened over a line's
// employee cell. Each comes up with the current value selected and the focus
// in it, and closes when the person chooses an item, presses Escape, moves
// the focus elsewhere, or presses in the data area.
//
// For List1 (List2 alike, with a line in place of a column):
//   Closed        hidden, m_bMapListOpen false, m_iMapListCol -1 (0 before the first opening)
//   Open(c)       shown under column c with the focus, open, c
//   Dismissed(c)  hidden by Escape, still open and c until the list loses the focus
// A click while the control itself sets the selection (m_bSettingList) is
// ignored; any other click stores the choice, redraws, closes, and for a key
// field matches every line again.
#include <cstdint>

#include "platform/controls/ListBox.h"

namespace marlwick {

class ControlSurface;
class GridGeometry;
struct GridState;

class DropDownLists final : public ListBoxListener {
public:
    DropDownLists(GridState& g, ControlSurface& surface);
    ~DropDownLists() override;
    DropDownLists(const DropDownLists&) = delete;
    DropDownLists& operator=(const DropDownLists&) = delete;

    // Opens List1 for the column under client x in the mapping strip.
    void ShowMappingList(const GridGeometry& geo, int32_t x);
    // Opens List2 over the line under client y in the employee column.
    void ShowEmployeeList(const GridGeometry& geo, int32_t y);
    // Hides whichever list is visible, List2 first, and resets its state:
    // a press in the data area, or the surface losing the focus.
    void closeVisible();
    // Fills List1 with the target fields, List2 with the listed employees'
    // names (each tagged with its employee's index), from the state: the one
    // way either list gets its items.
    void fillFieldList();
    void fillEmployeeList();

    void onListClick(ListBox& list) override;
    void onListKeyPress(ListBox& list, int16_t& keyAscii) override;
    void onListLostFocus(ListBox& list) override;

private:
    void closeMappingList();
    void closeEmployeeList();
    void mappingChosen();
    void employeeChosen();

    GridState& g;
    ControlSurface& m_surface;
};

}  // namespace marlwick
