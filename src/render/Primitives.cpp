#include "render/Primitives.h"

namespace marlwick {

void drawGridText(HDC dc, std::string_view text, const Rect& r, uint32_t flags) {
    RECT rc = r;
    DrawTextA(dc, text.data(), static_cast<int32_t>(text.size()), &rc, kGridText | flags);
}

void drawCellFrame(HDC dc, const Rect& r) {
    // The flags travel as the sign-extended 16-bit values 0x8003 and 0x800C.
    RECT rc = r;
    DrawEdge(dc, &rc, BDR_RAISEDINNER, 0xFFFF8003u);
    DrawEdge(dc, &rc, BDR_RAISEDOUTER, 0xFFFF800Cu);
}

void UserFunc::DrawRect(HDC dc, const Rect& r) { Rectangle(dc, r.left, r.top, r.right, r.bottom); }

}  // namespace marlwick
