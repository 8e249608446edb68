#pragma once
// The shared pieces every drawing procedure uses: the shown rows and columns,
// the flat cell frame, and the rectangle call.
#include <cstdint>

#include "control/GridState.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// An inclusive range of row or column indexes; empty when last < first.
struct ShownRange {
    int32_t first = 0;
    int32_t last = -1;
    bool empty() const { return last < first; }
};

// The rows from m_iTopRow on that are drawn, the one cut off at the bottom
// included. Raises a fault on overflow.
ShownRange shownRows(const GridState& g);
// The data columns from m_iLeftCol on that are drawn.
ShownRange shownCols(const GridState& g);

// How many rows or columns `pitch` pixels apart can show on a surface
// `extent` pixels long, a cut-off one at either end counted. A sound layout
// never shows more, so painting stops there: broken counts then cost a pass
// no more than a screenful, however large they are.
int32_t fitOnSurface(int32_t extent, int32_t pitch);
// The shown rows and columns, no more of them than fit on the surface.
ShownRange paintedRows(const GridState& g, int32_t surfaceHeight);
ShownRange paintedCols(const GridState& g, int32_t surfaceWidth);

// How the grid draws every text: from the top left, clipped to its
// rectangle, a word that does not fit cut and ended with "...". The texts are
// the file's, the host's and the person's own, so "&" is shown as it is rather
// than taken as a mnemonic prefix ("Smith & Sons" must not become "Smith _Sons").
inline constexpr uint32_t kGridText = DT_WORD_ELLIPSIS | DT_NOPREFIX;

// The thin flat outline around corner, header, line-number and employee cells.
void drawCellFrame(HDC dc, const Rect& r);

namespace UserFunc {
// Rectangle with the DC's current pen (outline) and brush (interior).
void DrawRect(HDC dc, const Rect& r);
}  // namespace UserFunc

}  // namespace marlwick
