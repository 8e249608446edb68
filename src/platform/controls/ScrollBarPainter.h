#pragma once
#include "platform/controls/ScrollBar.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// Draws a bar into a DC whose logical (0, 0) is the bar's top-left corner:
// two raised arrow buttons, the track, and a raised thumb where partRect puts
// it (where the pointer has taken it, while dragged). An arrow held down is
// drawn pushed in, a part of the track held down darker; a disabled bar has
// grey arrows and no thumb.
void paintScrollBar(HDC dc, const ScrollBar& bar);

}  // namespace marlwick
