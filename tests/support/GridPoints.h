#pragma once
// Where the grid draws a part, for tests that press on it while testing
// something else: they need not rebuild when the geometry's header changes.
#include <cstdint>

#include "marlwick/Tabulon.h"
#include "platform/Geometry.h"

namespace marlwick::test {

// The check box of `row`, as the grid draws it now.
Rect checkBoxOf(Tabulon& grid, int32_t row);

}  // namespace marlwick::test
