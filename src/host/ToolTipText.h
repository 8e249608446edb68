#pragma once
// The whole text behind a part of the grid the picture cuts off, for the
// window's tooltips.
#include <string>

#include "marlwick/Tabulon.h"

namespace marlwick::host {

// The text the grid shows at `hit` in full (a cell, a column's title or
// mapping, a line's employee), or "" when nothing there is cut off.
std::string wholeTextAt(const Tabulon& grid, const TabulonHit& hit);

}  // namespace marlwick::host
