#pragma once
#include "platform/controls/ScrollBar.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// Draws a bar into a DC whose logical (0, 0) is the bar's top-left corner:
// two raised arrow buttons, the track, and a raised thumb.
void paintScrollBar(HDC dc, const ScrollBar& bar);

}  // namespace marlwick
