#pragma once
// A list box: its items in the order they were added (the list is not
// sorted), each with a 32-bit item data, the selected item, the first item
// shown, its place and visibility, and its notifications to the owner. Input
// (mouse, keys, wheel, focus) moves the selection and scrolls the rows; a
// selection it changes is reported through the same listener as the owner's
// own changes, so the owner cannot tell who moved it. Drawing is in
// ListBoxPainter; where the rows and the list's own scroll bar lie is in
// ListBoxGeometry, for drawing and input alike.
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
    // The selection changed, by the user or by the owner setting it. Picking
    // the item that is already selected (a press on it, Home on the first
    // item, Down on the last) changes nothing and raises nothing.
    virtual void onListClick(ListBox& list) = 0;
    // A character typed in the list that selects no item (see keyPress);
    // the handler may change it.
    virtual void onListKeyPress(ListBox& list, int16_t& keyAscii) = 0;
    // The list lost the input focus.
    virtual void onListLostFocus(ListBox& list) = 0;
    // A key or a typed character, heard before the list acts on it: true
    // when the owner took it, and the list then does nothing with it. An
    // owner that takes none leaves the list's own keys as they are.
    virtual bool onListKeyDown(ListBox& /*list*/, int16_t /*keyCode*/, int16_t /*shift*/) { return false; }
    virtual bool onListCharacter(ListBox& /*list*/, int16_t /*keyAscii*/) { return false; }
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
    // The left button on an item selects it; below the last item it selects
    // nothing new. Moving with the button held moves the selection to the
    // item under the pointer (one item further when above or below the
    // rows). On the list's own scroll bar: an arrow scrolls by one item, the
    // track by a page (the rows wholly shown), dragging the thumb scrolls as
    // it moves. Holding an arrow or the track repeats it (needs a window
    // system, for its timer): first after kRepeatDelayMs, then every
    // kRepeatIntervalMs while the pointer stays on that part. Other buttons
    // do nothing.
    static constexpr int32_t kRepeatDelayMs = 400;
    static constexpr int32_t kRepeatIntervalMs = 50;
    void onMouseDown(const MouseInput& in) override;
    // A double click on the list's scroll bar is a second press there (each
    // press steps the bar); on the items it stays a double click.
    bool takesDoubleClicks() const override;
    void onMouseMove(const MouseInput& in) override;
    void onMouseUp(const MouseInput& in) override;
    void onTimer(int32_t id) override;
    // Up and Down (and Left and Right, as in a one-column list) move the
    // selection by an item, Page Up and Page Down by a page, Home and End to
    // the first and last item; the selection stops at either end. With
    // nothing selected, it counts as standing just above the first item, so
    // Down and Up select the first item and Page Down the last of the first
    // page. Other keys do nothing here; typed characters come to keyPress.
    void onKeyDown(int16_t keyCode, int16_t shift) override;
    // What onKeyDown does with one of those keys, for an owner that moves
    // the selection itself; false for any other key.
    bool moveByKey(int16_t keyCode);
    // The first item from `from` on (round past the end to the top) whose
    // text begins with `prefix`, letters matched ignoring case; -1 for none.
    int32_t findByPrefix(std::string_view prefix, int32_t from) const;
    // A typed printable character (32..126) selects the next item after the
    // selection (from the first when none) whose text begins with it, letters
    // matched ignoring case, round past the end to the top; such a character
    // is used up (`keyAscii` becomes 0) and the owner does not hear of it,
    // even when the only such item is the one already selected. Any other
    // character, Escape among them, goes to the owner's key-press
    // notification, which may change it.
    void keyPress(int16_t& keyAscii);
    void onKeyPress(int16_t& keyAscii) override { keyPress(keyAscii); }
    // Three rows a notch (120), away from the person scrolling up; smaller
    // turns add up. The selection stays as it is, even when scrolled out of
    // view.
    void onWheel(int32_t rotation) override;
    // The focus moved elsewhere: the lost-focus notification.
    void onFocusLost(Window* gaining) override;

private:
    struct Item {
        std::string text;
        int32_t data = 0;
    };

    // What a press holding the left button is doing.
    enum class Drag { None, Selecting, Thumb, Repeating };

    // The vector index of an item; a fault for an index outside the items.
    std::size_t checkedIndex(int32_t index) const;
    // Scrolls `index` into view, then raises the click when it is a new
    // selection: the last thing done, so the handler may change anything.
    void select(int32_t index);
    // The selection moved from where it is (or from just above the first
    // item) by `delta` items, stopping at either end.
    void moveSelection(int64_t delta);
    // The item the pointer points at while selecting by dragging, or -1.
    int32_t dragTarget(Point p) const;
    // Does what a press on a bar part does, once.
    void workBar(ListPart part);
    void scrollBy(int64_t rows);
    void stopDrag();

    std::vector<Item> m_items;
    int32_t m_newIndex = -1;
    int32_t m_listIndex = -1;
    int32_t m_topIndex = 0;
    int32_t m_itemHeight = kDefaultItemHeight;
    int64_t m_wheelRest = 0;  // a turn too small for a row yet, in rows x 120
    Drag m_drag = Drag::None;
    ListPart m_repeatPart = ListPart::None;  // the bar part being held
    Point m_pointer;                         // where the held button is
    int32_t m_grab = 0;  // the pointer's distance below the thumb's top edge
    ListBoxListener* m_listener = nullptr;
};

}  // namespace marlwick
