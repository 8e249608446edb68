#include "platform/controls/ListBoxPainter.h"

#include <algorithm>

#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

void fill(HDC dc, const Rect& r, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    RECT rc = r;
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

}  // namespace

void paintListBox(HDC dc, const ListBox& list) {
    const Rect whole{0, 0, list.Width(), list.Height()};
    fill(dc, whole, GetSysColor(COLOR_WINDOW));

    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int32_t rowHeight = std::max<int32_t>(tm.tmHeight, 1);
    const int32_t inner = std::max<int32_t>(whole.bottom - 2, 0);
    const int32_t rows = std::max<int32_t>(inner / rowHeight, 1);
    const int32_t first = std::max<int32_t>(0, list.ListIndex() - rows + 1);

    const COLORREF previousColor = GetTextColor(dc);
    for (int32_t i = first; i < list.ListCount() && i - first < rows + 1; ++i) {
        const int32_t top = 1 + (i - first) * rowHeight;
        const Rect row{1, top, whole.right - 1, std::min(top + rowHeight, whole.bottom - 1)};
        const bool selected = i == list.ListIndex();
        if (selected) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{row.left + 2, row.top, row.right, row.bottom};
        const std::string& item = list.List(i);
        DrawTextA(dc, item.data(), static_cast<int32_t>(std::min<std::size_t>(item.size(), INT32_MAX)), &text,
                  DT_SINGLELINE | DT_NOPREFIX);
    }
    SetTextColor(dc, previousColor);

    const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    RECT rc = whole;
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
}

}  // namespace marlwick
