#pragma once
// Where the grid draws its parts now, for tests that press on them while
// testing something else: they need not rebuild when the geometry's header
// changes. Each call asks the grid's geometry as it is at that moment.
#include <cstdint>

#include "marlwick/Tabulon.h"
#include "platform/Geometry.h"

namespace marlwick::test {

class GridPoints {
public:
    explicit GridPoints(Tabulon& grid) : m_grid(grid) {}

    Rect checkBox(int32_t row) const;
    Rect lineNumberCell(int32_t row) const;
    Rect employeeCell(int32_t row) const;
    Rect headerCell(int32_t col) const;
    Rect mappingBox(int32_t col) const;
    Rect cellFrame(int32_t row, int32_t col) const;

private:
    Tabulon& m_grid;
};

}  // namespace marlwick::test
