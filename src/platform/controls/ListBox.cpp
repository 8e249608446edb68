/*
 * Holds the items, the selection and the first row shown. A caller's index passes checkedIndex
 * before it reaches the vector, and selection changes go through select, except in Clear, which
 * resets without a click. The row layout is not stored: geometry() builds it afresh from the
 * current size, row height, item count and top index.
 */
#include "platform/controls/ListBox.h"

#include <algorithm>
#include <limits>

#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

ListBox::ListBox(int32_t width, int32_t height, std::string_view name) : Window(name, width, height) {}

void ListBox::Clear() {
    m_items.clear();
    m_newIndex = -1;
    m_listIndex = -1;
    m_topIndex = 0;
}

void ListBox::AddItem(std::string_view text) {
    // Keeps every index and ListCount() within int32_t.
    require(m_items.size() < static_cast<std::size_t>(std::numeric_limits<int32_t>::max()), "list full");
    m_items.push_back(Item{std::string(text), 0});
    m_newIndex = static_cast<int32_t>(m_items.size() - 1);
}

std::size_t ListBox::checkedIndex(int32_t index) const {
    require(index >= 0 && static_cast<std::size_t>(index) < m_items.size(), "list index out of range");
    return static_cast<std::size_t>(index);
}

const std::string& ListBox::List(int32_t index) const { return m_items[checkedIndex(index)].text; }
int32_t ListBox::ItemData(int32_t index) const { return m_items[checkedIndex(index)].data; }
void ListBox::ItemData(int32_t index, int32_t value) { m_items[checkedIndex(index)].data = value; }

void ListBox::ListIndex(int32_t index) {
    if (index != -1) checkedIndex(index);
    select(index);
}

std::string ListBox::Text() const { return m_listIndex < 0 ? std::string() : m_items[checkedIndex(m_listIndex)].text; }

void ListBox::Text(std::string_view text) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].text == text) {
            select(static_cast<int32_t>(i));
            return;
        }
    }
}

void ListBox::select(int32_t index) {
    // Scrolls even when the item is already selected, so selecting it again brings it back into
    // view. The test below then ends the call without a click.
    if (index >= 0) m_topIndex = geometry().topIndexShowing(index);
    if (index == m_listIndex) return;
    m_listIndex = index;
    if (m_listener) m_listener->onListClick(*this);
}

void ListBox::ItemHeight(int32_t pixels) {
    require(pixels >= 1, "item height below 1");
    m_itemHeight = pixels;
    if (m_listIndex >= 0) m_topIndex = geometry().topIndexShowing(m_listIndex);
}

void ListBox::TopIndex(int32_t index) { m_topIndex = std::clamp(index, 0, geometry().maxTopIndex()); }

ListBoxGeometry ListBox::geometry() const {
    // m_topIndex may lie past the last full page once the box has grown; the constructor brings
    // its own copy into range, which is why TopIndex() reads through here.
    return ListBoxGeometry(Size{Width(), Height()}, m_itemHeight, ListCount(), m_topIndex);
}

void ListBox::onFocusLost(Window* /*gaining*/) {
    stopDrag();
    if (m_listener) m_listener->onListLostFocus(*this);
}

}  // namespace marlwick
