/*
 * Paints a list box from one geometry taken at the start, so the rows, bar and frame agree with
 * each other. The background goes first, then the rows, then the bar if there is one, and the
 * frame last. The helpers skip empty rectangles, so parts without room need no test by their
 * callers.
 */
#include "platform/controls/ListBoxPainter.h"

#include <algorithm>

#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

// The track a shade lighter than the buttons, as the control's own bars have it.
constexpr COLORREF kTrackColor = RGB(224, 224, 224);
// Room between the frame and an item's text.
constexpr int32_t kTextIndent = 2;

void fill(HDC dc, const Rect& r, COLORREF color) {
    if (r.isEmpty()) return;
    const HBRUSH brush = CreateSolidBrush(color);
    RECT rc = r;
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void raised(HDC dc, const Rect& r) {
    if (r.isEmpty()) return;
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    RECT rc = r;
    DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
}

// A solid triangle centred in `r`, its tip up or down: row i from the tip is
// 2i + 1 pixels long.
void arrow(HDC dc, const Rect& r, bool up) {
    // At most 4 rows, and a third of the shorter side in smaller buttons. A 17-pixel square gives
    // 4 rows of 1, 3, 5 and 7 pixels; pointing up, they start 6 pixels below its top.
    const auto size = static_cast<int32_t>(std::min<int64_t>(4, std::min(r.width64(), r.height64()) / 3));
    if (size < 1) return;
    const int32_t cx = r.left + static_cast<int32_t>(r.width64() / 2);
    const int32_t tip = r.top + static_cast<int32_t>(r.height64() / 2) + (up ? -(size / 2) : size / 2);
    for (int32_t i = 0; i < size; ++i) {
        const int32_t y = up ? tip + i : tip - i;
        fill(dc, Rect{cx - i, y, cx + i + 1, y + 1}, GetSysColor(COLOR_BTNTEXT));
    }
}

void paintRows(HDC dc, const ListBox& list, const ListBoxGeometry& geo) {
    const DcStateGuard keepTextColor(dc);
    // The loop ends at the first empty rectangle, which comes after the last item or below the row
    // area, so an empty list paints nothing.
    for (int32_t i = geo.topIndex();; ++i) {
        const Rect row = geo.itemRect(i);
        if (row.isEmpty()) break;
        const bool selected = i == list.ListIndex();
        if (selected) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{row.left + kTextIndent, row.top, row.right, row.bottom};
        // DT_NOPREFIX draws an ampersand in the text as itself instead of underlining the next
        // letter.
        DrawTextA(dc, list.List(i), &text, DT_SINGLELINE | DT_NOPREFIX);
    }
}

void paintBar(HDC dc, const ListBoxGeometry& geo) {
    // Fills the whole bar; the buttons and the thumb then cover their parts, and what stays
    // visible is the track.
    fill(dc, geo.scrollBarRect(), kTrackColor);
    const Rect up = geo.barPartRect(ListPart::LineUp);
    const Rect down = geo.barPartRect(ListPart::LineDown);
    raised(dc, up);
    raised(dc, down);
    arrow(dc, up, true);
    arrow(dc, down, false);
    raised(dc, geo.barPartRect(ListPart::Thumb));
}

}  // namespace

void paintListBox(HDC dc, const ListBox& list) {
    const ListBoxGeometry geo = list.geometry();
    fill(dc, geo.bounds(), GetSysColor(COLOR_WINDOW));
    paintRows(dc, list, geo);
    if (geo.hasScrollBar()) paintBar(dc, geo);

    const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    RECT rc = geo.bounds();
    // Drawn over the background's outer pixel, the border that the geometry keeps free of rows and
    // bar.
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
}

}  // namespace marlwick
