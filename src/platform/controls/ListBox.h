#pragma once
// A list box's model: its items in the order they were added (the list is
// not sorted), each with a 32-bit item data, the selected item, the first
// item shown, its place and visibility, and its notifications to the owner.
// Input (mouse, keys, focus) and drawing are built on top of this model; they
// change the selection and report through the same listener, so the owner
// cannot tell who moved it. Where rows and the list's own scroll bar lie is
// in ListBoxGeometry, for drawing and input alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/controls/ListBoxGeometry.h"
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
    // Removes every item; nothing is selected afterwards, NewIndex is -1 and
    // TopIndex 0. Raises no notification.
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
    // The item selected is scrolled into view (see TopIndex).
    void ListIndex(int32_t index);
    // The selected item's text, or the empty text when nothing is selected.
    std::string Text() const;
    // Selects the first item whose text equals `text` exactly (case-sensitive),
    // with the click notification when the selection changes. When no item
    // has that text the selection stays as it was.
    void Text(std::string_view text);

    // --- Rows and scrolling ---
    // A row is as high as the font the list is drawn with; whoever draws
    // the list sets it from that font. Until then it is the ambient font's.
    static constexpr int32_t kDefaultItemHeight = 13;
    int32_t ItemHeight() const { return m_itemHeight; }
    // A height below 1 raises a fault and changes nothing. The selected item
    // is scrolled into view in the new rows.
    void ItemHeight(int32_t pixels);
    // The first item shown. It follows the selection: an item selected below
    // the last row wholly shown becomes the last one, an item above the first
    // row the first. It stays within 0 .. ListCount less the rows shown, so
    // the last page is full, whatever the list's size (it is 0 while all the
    // items fit).
    int32_t TopIndex() const { return geometry().topIndex(); }
    // Scrolls to `index`, brought into that range; raises no notification.
    void TopIndex(int32_t index);
    // Where the rows and the list's own scroll bar lie now.
    ListBoxGeometry geometry() const;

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
    // Scrolls `index` into view, then raises the click when it is a new
    // selection: the last thing done, so the handler may change anything.
    void select(int32_t index);

    std::vector<Item> m_items;
    int32_t m_newIndex = -1;
    int32_t m_listIndex = -1;
    int32_t m_topIndex = 0;
    int32_t m_itemHeight = kDefaultItemHeight;
    ListBoxListener* m_listener = nullptr;
};

}  // namespace marlwick
