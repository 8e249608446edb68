/*
 * Turns a size, a row height, an item count and a wanted top index into rectangles, and turns
 * points back into parts. The constructor settles the page, the top index, the bar and the row
 * area once; the other methods only derive from these. Hit-testing uses the same itemRect and
 * barPartRect that give the places to paint.
 */
#include "platform/controls/ListBoxGeometry.h"

#include <algorithm>

namespace marlwick {

ListBoxGeometry::ListBoxGeometry(Size size, int32_t itemHeight, int32_t count, int32_t topIndex)
    : m_size{std::max(size.width, 0), std::max(size.height, 0)},
      m_itemHeight(std::max(itemHeight, 1)),
      m_count(std::max(count, 0)) {
    // The lower bound on the far edges keeps a box smaller than its frame from giving a rectangle
    // with negative width or height.
    const Rect inner{kFrame, kFrame, std::max(kFrame, m_size.width - kFrame), std::max(kFrame, m_size.height - kFrame)};
    // With a height of 107 and rows of 13, the inside is 105 pixels and a page is 8 rows; 20 items
    // then give a maximum top index of 12.
    m_page = static_cast<int32_t>(std::max<int64_t>(inner.height64() / m_itemHeight, 1));
    m_maxTop = std::max(m_count - m_page, 0);
    m_top = std::clamp(topIndex, 0, m_maxTop);
    if (m_count > m_page)
        m_bar = Rect{std::max(inner.left, inner.right - kScrollBarWidth), inner.top, inner.right, inner.bottom};
    // Must follow the bar, since hasScrollBar() reads m_bar.
    m_items = Rect{inner.left, inner.top, hasScrollBar() ? m_bar.left : inner.right, inner.bottom};
}

int32_t ListBoxGeometry::topIndexShowing(int32_t index) const {
    if (index < m_top) return std::clamp(index, 0, m_maxTop);
    const int64_t lastShown = int64_t{m_top} + m_page - 1;
    // With top index 0 and a page of 8, showing item 12 gives 12 - 8 + 1 = 5, so rows 5 to 12 are
    // shown.
    if (index > lastShown) return static_cast<int32_t>(std::clamp<int64_t>(int64_t{index} - m_page + 1, 0, m_maxTop));
    return m_top;
}

Rect ListBoxGeometry::itemRect(int32_t index) const {
    if (index < m_top || index >= m_count) return {};
    const int64_t top = m_items.top + int64_t{index - m_top} * m_itemHeight;
    if (top >= m_items.bottom) return {};
    // A last row that fits only in part is kept but cut short, so it can still be drawn and
    // pressed.
    const auto bottom = static_cast<int32_t>(std::min<int64_t>(top + m_itemHeight, m_items.bottom));
    return {m_items.left, static_cast<int32_t>(top), m_items.right, bottom};
}

// Arrows are square, and share the bar's length when it is shorter than two.
int32_t ListBoxGeometry::buttonLength() const {
    return static_cast<int32_t>(std::min(m_bar.width64(), m_bar.height64() / 2));
}

int32_t ListBoxGeometry::thumbLength() const {
    const int64_t track = int64_t{trackEnd()} - trackStart();
    // The length test also keeps the clamp below valid, as its lower bound must not exceed the
    // track. A bar implies at least two items, so the division is never by zero.
    if (!hasScrollBar() || track < kMinThumb) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(track * m_page / m_count, kMinThumb, track));
}

// Both ways round to the nearest, so each undoes the other: a thumb put
// where a top index places it gives that index back, and with more indices
// than pixels every pixel of the thumb's travel is reached.
int32_t ListBoxGeometry::thumbTop() const {
    const int64_t travel = int64_t{trackEnd()} - trackStart() - thumbLength();
    // A bar is shown only when the items overflow, so maxTop is at least 1.
    const int64_t maxTop = std::max(m_maxTop, 1);
    // Adding maxTop before dividing by twice maxTop rounds to the nearest pixel. With a travel of
    // 43, a maximum of 12 and top index 6, the offset is (516 + 12) / 24 = 22.
    return trackStart() + static_cast<int32_t>((2 * travel * m_top + maxTop) / (2 * maxTop));
}

Rect ListBoxGeometry::barPartRect(ListPart part) const {
    if (!hasScrollBar()) return {};
    const auto span = [&](int32_t top, int32_t bottom) { return Rect{m_bar.left, top, m_bar.right, bottom}; };
    const int32_t thumb = thumbLength();
    switch (part) {
        case ListPart::LineUp: return span(m_bar.top, trackStart());
        case ListPart::LineDown: return span(trackEnd(), m_bar.bottom);
        case ListPart::Thumb: return thumb ? span(thumbTop(), thumbTop() + thumb) : Rect{};
        case ListPart::PageUp: return thumb ? span(trackStart(), thumbTop()) : Rect{};
        case ListPart::PageDown: return thumb ? span(thumbTop() + thumb, trackEnd()) : Rect{};
        case ListPart::None:
        case ListPart::Item:
        case ListPart::Empty: break;
    }
    return {};
}

ListHit ListBoxGeometry::hit(Point p) const {
    for (ListPart part : {ListPart::LineUp, ListPart::LineDown, ListPart::Thumb, ListPart::PageUp, ListPart::PageDown})
        if (barPartRect(part).contains(p)) return {part, -1};
    if (!m_items.contains(p)) return {};
    // The point is inside the row area here, so the division never sees a negative offset.
    const int64_t row = m_top + (int64_t{p.y} - m_items.top) / m_itemHeight;
    if (row < m_count && itemRect(static_cast<int32_t>(row)).contains(p))
        return {ListPart::Item, static_cast<int32_t>(row)};
    return {ListPart::Empty, -1};
}

int32_t ListBoxGeometry::topIndexForThumb(int32_t thumbEdge) const {
    const int32_t thumb = thumbLength();
    const int64_t travel = int64_t{trackEnd()} - trackStart() - thumb;
    // A thumb that fills its track has no travel, and the division below would be by zero.
    if (thumb == 0 || travel <= 0) return m_top;
    const int64_t offset = std::clamp<int64_t>(int64_t{thumbEdge} - trackStart(), 0, travel);
    return static_cast<int32_t>((offset * m_maxTop * 2 + travel) / (2 * travel));
}

}  // namespace marlwick
