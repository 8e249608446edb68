#pragma once
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"

namespace marlwick {

// Draws a list into a DC whose logical (0, 0) is the list's top-left corner
// and whose font is the one to draw the items with: a white box with a
// one-pixel frame, one item per row, the selected item highlighted. The rows
// start at the first item, or further down so that the selection shows.
void paintListBox(HDC dc, const ListBox& list);

}  // namespace marlwick
