#pragma once
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// Draws a list into a DC whose logical (0, 0) is the list's top-left corner
// and whose font is the one to draw the items with: a window-coloured box
// with a one-pixel frame, one item per row from the top index down, the
// selected item in the highlight colours, and the list's own scroll bar when
// the items do not fit. Where each thing goes comes from the list's geometry,
// so it is where input looks for it; the rows are the list's ItemHeight high.
void paintListBox(HDC dc, const ListBox& list);

}  // namespace marlwick
