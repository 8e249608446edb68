#pragma once
// Where everything of a list box lies, in the list's own pixels (0, 0 at its
// top-left corner): the frame, the rows of the items shown, and the list's
// own vertical scroll bar with its parts. Painting and hit-testing both ask
// this one place, so a press lands on what is drawn.
//
// Layout: a one-pixel frame; inside it the rows, one item each, from the top
// index down; when the items do not all fit in the rows wholly shown, a bar
// of kScrollBarWidth at the right, inside the frame, and the rows end at its
// left edge. The bar has a square arrow button at each end and a thumb whose
// length is to the track's as the rows shown are to the items (at least
// kMinThumb), placed in proportion to the top index.
#include <cstdint>

#include "platform/Geometry.h"

namespace marlwick {

// What lies under a point of a list box.
enum class ListPart {
    None,      // outside the list, or on its frame
    Item,      // an item's row
    Empty,     // the rows' area below the last item
    LineUp,    // the bar's upper arrow
    PageUp,    // the track above the thumb
    Thumb,
    PageDown,  // the track below the thumb
    LineDown,  // the bar's lower arrow
};

struct ListHit {
    ListPart part = ListPart::None;
    int32_t item = -1;  // the item, for ListPart::Item
    friend bool operator==(const ListHit&, const ListHit&) = default;
};

class ListBoxGeometry {
public:
    static constexpr int32_t kFrame = 1;
    static constexpr int32_t kScrollBarWidth = 17;
    static constexpr int32_t kMinThumb = 8;

    // A list of `size` pixels showing `count` items in rows of `itemHeight`
    // pixels (at least 1), from `topIndex` on, brought into 0..maxTopIndex().
    ListBoxGeometry(Size size, int32_t itemHeight, int32_t count, int32_t topIndex);

    int32_t itemHeight() const { return m_itemHeight; }
    int32_t count() const { return m_count; }
    int32_t topIndex() const { return m_top; }
    // The rows wholly shown, at least one: what a page is.
    int32_t pageRows() const { return m_page; }
    // The top index that shows the last page full.
    int32_t maxTopIndex() const { return m_maxTop; }
    // The top index nearest to the current one that shows `index` wholly:
    // an item above the rows becomes the first shown, one below the last.
    int32_t topIndexShowing(int32_t index) const;

    // The whole list, frame included.
    Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    // Where the rows lie: inside the frame, left of the bar.
    Rect itemArea() const { return m_items; }
    // An item's row, cut at the area's bottom; empty for an item not shown.
    Rect itemRect(int32_t index) const;

    bool hasScrollBar() const { return !m_bar.isEmpty(); }
    // The bar, empty when the items fit.
    Rect scrollBarRect() const { return m_bar; }
    // A part of the bar (LineUp .. LineDown); empty for any other part, for
    // a list without a bar, and for the thumb and track when the track has
    // no room for a thumb.
    Rect barPartRect(ListPart part) const;

    // The part under a point, and the item for a row.
    ListHit hit(Point p) const;

    // The top index that puts the thumb's top edge at `thumbEdge` (list
    // pixels), rounded to the nearest and brought into range; the current
    // one when there is no thumb.
    int32_t topIndexForThumb(int32_t thumbEdge) const;

private:
    // The arrows' length and the track between them, in list pixels.
    int32_t buttonLength() const;
    int32_t trackStart() const { return m_bar.top + buttonLength(); }
    int32_t trackEnd() const { return m_bar.bottom - buttonLength(); }
    // 0 when there is no thumb.
    int32_t thumbLength() const;
    int32_t thumbTop() const;

    Size m_size;
    int32_t m_itemHeight;
    int32_t m_count;
    int32_t m_page;
    int32_t m_maxTop;
    int32_t m_top;
    Rect m_items;
    Rect m_bar;
};

}  // namespace marlwick
