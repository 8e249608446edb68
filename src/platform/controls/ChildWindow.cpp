/*
 * Moves and resizes a control by rewriting the edges of one rectangle; a move keeps the size, a
 * resize keeps the left or top edge.
 */
#include "platform/controls/ChildWindow.h"

#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

void ChildWindow::Left(int32_t value) {
    // Computed before the store, because Width() is derived from the edge about to change.
    const int32_t right = checkedAdd(value, Width());
    m_rect.left = value;
    m_rect.right = right;
}

void ChildWindow::Top(int32_t value) {
    const int32_t bottom = checkedAdd(value, Height());
    m_rect.top = value;
    m_rect.bottom = bottom;
}

void ChildWindow::setWidth(int32_t value) {
    require(value >= 0, "negative width");
    m_rect.right = checkedAdd(m_rect.left, value);
}

void ChildWindow::setHeight(int32_t value) {
    require(value >= 0, "negative height");
    m_rect.bottom = checkedAdd(m_rect.top, value);
}

}  // namespace marlwick
