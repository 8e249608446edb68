#include "render/Primitives.h"

namespace marlwick {

void drawGridText(HDC dc, std::string_view text, const Rect& r, uint32_t flags) {
    RECT rc = r;
    // A text longer than a count can say (a cell of 2 GiB) is drawn as its
    // longest prefix that fits: the picture only ever shows its start.
    DrawTextA(dc, text.data(), drawableLength(text), &rc, kGridText | flags);
}

int32_t gridTextWidth(HDC dc, std::string_view text) {
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, text.data(), drawableLength(text), &size)) return 0;
    return size.width;
}

void drawCellFrame(HDC dc, const Rect& r) {
    // The flags travel as the sign-extended 16-bit values 0x8003 and 0x800C.
    RECT rc = r;
    DrawEdge(dc, &rc, BDR_RAISEDINNER, 0xFFFF8003u);
    DrawEdge(dc, &rc, BDR_RAISEDOUTER, 0xFFFF800Cu);
}

void UserFunc::DrawRect(HDC dc, const Rect& r) { Rectangle(dc, r.left, r.top, r.right, r.bottom); }

}  // namespace marlwick
