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
//
// With KeyboardNavigation on, an open list takes its keys as a drop-down
// does: the moving keys move the selection without storing it; Enter, Space
// or Alt+Up store it (as a click would) and close; Escape closes with nothing
// stored; letters typed less than kTypeAheadMs apart select the next item
// beginning with them all, and the same letter again steps to the next item
// beginning with it.
#include <cstdint>
#include <string>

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
    bool onListKeyDown(ListBox& list, int16_t keyCode, int16_t shift) override;
    bool onListCharacter(ListBox& list, int16_t keyAscii) override;

    static constexpr int64_t kTypeAheadMs = 1000;
    static constexpr const char* kNoEmployeeItem = "(no employee)";

private:
    void closeMappingList();
    void closeEmployeeList();
    void mappingChosen();
    void employeeChosen();
    // The keyboard's commit: the list's selection stored as a click stores
    // it; with nothing selected the list just closes.
    void commitSelection(ListBox& list);
    void closeList(ListBox& list);
    void selectMatchOf(ListBox& list, int32_t line);
    void widenForItems(ListBox& list);
    static constexpr int32_t kItemRoom = 4;  // each side of the widest item
    // Moves the selection as the control's own setting, so no click stores it.
    template <typename Move>
    void browse(ListBox& list, Move move);
    void typeAhead(ListBox& list, char typed);

    GridState& g;
    ControlSurface& m_surface;
    const int32_t m_list2Width;  // the width List2 was made with
    std::string m_typed;        // the letters typed so far into the open list
    int64_t m_lastTypedMs = 0;  // when the last of them came
};

}  // namespace marlwick
