#include "platform/controls/ScrollBarPainter.h"

#include <algorithm>

#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

enum class Arrow { Up, Down, Left, Right };

void fill(HDC dc, const Rect& r, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    RECT rc = r;
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// A button face with a raised edge, or, pushed in, a flat grey outline.
void button(HDC dc, const Rect& r, bool pushed = false) {
    if (r.isEmpty()) return;
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    RECT rc = r;
    DrawEdge(dc, &rc, EDGE_RAISED, pushed ? BF_RECT | BF_FLAT : BF_RECT);
}

// A pushed-in button's arrow sits a pixel right of and below its place.
Rect glyphPlace(const Rect& r, bool pushed) {
    return pushed ? Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1} : r;
}

// A solid triangle of `size` rows, pointing `arrow`, centred in `r`.
void triangle(HDC dc, const Rect& r, Arrow arrow, COLORREF color) {
    const int32_t size = std::min<int32_t>(4, static_cast<int32_t>(std::min(r.width64(), r.height64()) / 3));
    if (size < 1) return;
    const HPEN pen = CreatePen(PS_SOLID, 0, color);
    const HGDIOBJ previous = SelectObject(dc, pen);
    const int32_t cx = r.left + static_cast<int32_t>(r.width64() / 2);
    const int32_t cy = r.top + static_cast<int32_t>(r.height64() / 2);
    for (int32_t i = 0; i < size; ++i) {
        // Row i of the triangle is 2i + 1 pixels long, the tip being row 0.
        const int32_t offset = i - size / 2;
        switch (arrow) {
            case Arrow::Up:
                MoveToEx(dc, cx - i, cy + offset, nullptr), LineTo(dc, cx + i + 1, cy + offset);
                break;
            case Arrow::Down:
                MoveToEx(dc, cx - i, cy - offset, nullptr), LineTo(dc, cx + i + 1, cy - offset);
                break;
            case Arrow::Left:
                MoveToEx(dc, cx + offset, cy - i, nullptr), LineTo(dc, cx + offset, cy + i + 1);
                break;
            case Arrow::Right:
                MoveToEx(dc, cx - offset, cy - i, nullptr), LineTo(dc, cx - offset, cy + i + 1);
                break;
        }
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

}  // namespace

void paintScrollBar(HDC dc, const ScrollBar& bar) {
    const bool vertical = bar.orientation() == ScrollOrientation::Vertical;
    const ScrollPart held = bar.heldPart();
    const Rect whole{0, 0, bar.Width(), bar.Height()};
    fill(dc, whole, RGB(224, 224, 224));
    // The part of the track held down darkens while it pages.
    if (held == ScrollPart::TrackBefore || held == ScrollPart::TrackAfter)
        fill(dc, bar.partRect(held), GetSysColor(COLOR_BTNSHADOW));

    const COLORREF ink = bar.Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const Rect dec = bar.partRect(ScrollPart::DecrementButton);
    const Rect inc = bar.partRect(ScrollPart::IncrementButton);
    const bool decPushed = held == ScrollPart::DecrementButton;
    const bool incPushed = held == ScrollPart::IncrementButton;
    button(dc, dec, decPushed);
    button(dc, inc, incPushed);
    triangle(dc, glyphPlace(dec, decPushed), vertical ? Arrow::Up : Arrow::Left, ink);
    triangle(dc, glyphPlace(inc, incPushed), vertical ? Arrow::Down : Arrow::Right, ink);
    // Where the pointer has taken it while dragged.
    if (bar.Enabled()) button(dc, bar.partRect(ScrollPart::Thumb));
}

}  // namespace marlwick
