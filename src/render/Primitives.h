#pragma once
// The shared pieces every drawing procedure uses: the flat cell frame, the
// rectangle call, and how the grid draws a text.
#include <cstdint>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// How the grid draws every text: from the top left, clipped to its
// rectangle, a word that does not fit cut and ended with "...". The texts are
// the file's, the host's and the person's own, so "&" is shown as it is rather
// than taken as a mnemonic prefix ("Smith & Sons" must not become "Smith _Sons").
inline constexpr uint32_t kGridText = DT_WORD_ELLIPSIS | DT_NOPREFIX;

// Draws a grid text into `r` with kGridText and the extra `flags`.
void drawGridText(HDC dc, std::string_view text, const Rect& r, uint32_t flags = 0);

// How wide a text is on one line in the DC's font, as drawTextA lays it out
// (0 when it cannot be measured).
int32_t gridTextWidth(HDC dc, std::string_view text);

// The thin flat outline around corner, header, line-number and employee cells.
void drawCellFrame(HDC dc, const Rect& r);

namespace UserFunc {
// Rectangle with the DC's current pen (outline) and brush (interior).
void DrawRect(HDC dc, const Rect& r);
}  // namespace UserFunc

}  // namespace marlwick
