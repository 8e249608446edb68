#pragma once
// A list box's model: its items in the order they were added (the list is
// not sorted), each with a 32-bit item data, the selected item, its place and
// visibility, and its notifications to the owner. Input (mouse, keys, focus)
// and drawing are built on top of this model; they change the selection and
// report through the same listener, so the owner cannot tell who moved it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/window/Window.h"

namespace marlwick {

class ListBox;

// What a list box tells its owner. Every notification is raised after the
// list's own state is complete, and the list does not touch its state after
// the call returns, so a handler may change the list in any way (clear it,
// refill it, move the selection).
class ListBoxListener {
public:
    virtual ~ListBoxListener() = default;
    // The selection changed, by the user or by the owner setting it.
    virtual void onListClick(ListBox& list) = 0;
    // A character key was pressed in the list; the handler may change it.
    virtual void onListKeyPress(ListBox& list, int16_t& keyAscii) = 0;
    // The list lost the input focus.
    virtual void onListLostFocus(ListBox& list) = 0;
};

class ListBox : public Window {
public:
    // A hidden, empty list of the size it was designed with.
    ListBox(int32_t width, int32_t height, std::string_view name = "ListBox");

    void setListener(ListBoxListener* listener) { m_listener = listener; }

    // --- Items ---
    // Removes every item; nothing is selected afterwards and NewIndex is -1.
    // Raises no notification.
    void Clear();
    // Appends an item with item data 0. A list of 2^31 - 1 items raises a fault.
    void AddItem(std::string_view text);
    // Index of the item added last; -1 after Clear or before any AddItem.
    int32_t NewIndex() const { return m_newIndex; }
    int32_t ListCount() const { return static_cast<int32_t>(m_items.size()); }
    // Item text and data; an index outside the items raises a fault.
    const std::string& List(int32_t index) const;
    int32_t ItemData(int32_t index) const;
    void ItemData(int32_t index, int32_t value);

    // --- Selection ---
    // The selected item, or -1 for none.
    int32_t ListIndex() const { return m_listIndex; }
    // Selects an item, -1 for none; anything else raises a fault and changes
    // nothing. Raises the click notification when the selection changes.
    void ListIndex(int32_t index);
    // The selected item's text, or the empty text when nothing is selected.
    std::string Text() const;
    // Selects the first item whose text equals `text` exactly (case-sensitive),
    // with the click notification when the selection changes. When no item
    // has that text the selection stays as it was.
    void Text(std::string_view text);

    // --- Input, from the window system (place, visibility, focus: Window) ---
    // A key press while the list has the focus.
    void keyPress(int16_t& keyAscii);
    void onKeyPress(int16_t& keyAscii) override { keyPress(keyAscii); }
    // The focus moved elsewhere: the lost-focus notification.
    void onFocusLost(Window* gaining) override;

private:
    struct Item {
        std::string text;
        int32_t data = 0;
    };

    // The vector index of an item; a fault for an index outside the items.
    std::size_t checkedIndex(int32_t index) const;
    void select(int32_t index);

    std::vector<Item> m_items;
    int32_t m_newIndex = -1;
    int32_t m_listIndex = -1;
    ListBoxListener* m_listener = nullptr;
};

}  // namespace marlwick
