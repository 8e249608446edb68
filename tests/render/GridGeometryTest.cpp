// The grid's geometry as input and the host's cursor ask it: which part lies
// under a point, at the edge pixels of every part, and where the drop-down
// lists go. The layout is the worked example's (rows 23 high, columns 105
// wide, line numbers 49, employees 120, header band 46, data area from x 169);
// the paint tests check the same rectangles independently, by the pixels.
#include <gtest/gtest.h>

#include <vector>

#include "control/Control.h"
#include "render/GridGeometry.h"
#include "support/Fault.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

struct HitCase {
    Point at;
    GridHit expected;
};

class GridGeometryTest : public PaintFixture {
protected:
    GridGeometry geometry() { return TabulonAccess::control(grid).geometry(); }

    void expectHits(const std::vector<HitCase>& cases) {
        const GridGeometry geo = geometry();
        for (const HitCase& c : cases) {
            const GridHit hit = geo.hit(c.at);
            EXPECT_EQ(hit, c.expected) << "at (" << c.at.x << ", " << c.at.y << "): part "
                                       << static_cast<int>(hit.part) << " row " << hit.row << " col " << hit.col;
        }
    }
};

using P = GridPart;

// Five lines of three columns in 600 x 400: every line and column is shown,
// no bar is needed.
TEST_F(GridGeometryTest, HitAtTheEdgePixelsOfEveryPart) {
    load(numberedLines(5, 3));
    expectHits({
        {{0, 0}, {P::Corner}},
        {{48, 45}, {P::Corner}},
        {{49, 0}, {P::EmployeeHeader}},
        {{168, 45}, {P::EmployeeHeader}},
        {{169, 0}, {P::CheckHeader}},
        {{189, 45}, {P::CheckHeader}},
        // Column 0's header cell is x 190..294; its mapping box 192..292,
        // y 28..43, the arrow at x 282..291, y 29..42.
        {{190, 0}, {P::ColumnHeader, -1, 0}},
        {{191, 30}, {P::ColumnHeader, -1, 0}},
        {{192, 27}, {P::ColumnHeader, -1, 0}},
        {{192, 28}, {P::MappingBox, -1, 0}},
        {{192, 43}, {P::MappingBox, -1, 0}},
        {{192, 44}, {P::ColumnHeader, -1, 0}},
        {{281, 30}, {P::MappingBox, -1, 0}},
        {{282, 28}, {P::MappingBox, -1, 0}},
        {{282, 29}, {P::MappingArrow, -1, 0}},
        {{291, 42}, {P::MappingArrow, -1, 0}},
        {{292, 42}, {P::MappingBox, -1, 0}},
        {{292, 43}, {P::MappingBox, -1, 0}},
        {{293, 30}, {P::ColumnHeader, -1, 0}},
        {{294, 45}, {P::ColumnHeader, -1, 0}},
        {{295, 0}, {P::ColumnHeader, -1, 1}},
        {{504, 45}, {P::ColumnHeader, -1, 2}},
        {{505, 0}, {P::None}},  // no fourth column
        // Line numbers and employees, one row 23 high from y 46; the
        // employee arrow at x 155..164, y 48..61 of the first row.
        {{0, 46}, {P::LineNumber, 0}},
        {{48, 68}, {P::LineNumber, 0}},
        {{0, 69}, {P::LineNumber, 1}},
        {{48, 160}, {P::LineNumber, 4}},
        {{0, 161}, {P::None}},  // below the last line
        {{49, 46}, {P::EmployeeCell, 0}},
        {{154, 48}, {P::EmployeeCell, 0}},
        {{155, 47}, {P::EmployeeCell, 0}},
        {{155, 48}, {P::EmployeeArrow, 0}},
        {{164, 61}, {P::EmployeeArrow, 0}},
        {{165, 61}, {P::EmployeeCell, 0}},
        {{164, 62}, {P::EmployeeCell, 0}},
        {{168, 68}, {P::EmployeeCell, 0}},
        {{155, 71}, {P::EmployeeArrow, 1}},
        {{49, 161}, {P::None}},
        // The check-box column, then the cells.
        {{169, 46}, {P::CheckBox, 0}},
        {{189, 68}, {P::CheckBox, 0}},
        {{169, 69}, {P::CheckBox, 1}},
        {{169, 161}, {P::None}},
        {{190, 46}, {P::Cell, 0, 0}},
        {{294, 68}, {P::Cell, 0, 0}},
        {{295, 46}, {P::Cell, 0, 1}},
        {{190, 69}, {P::Cell, 1, 0}},
        {{504, 160}, {P::Cell, 4, 2}},
        {{505, 160}, {P::None}},  // right of the last column
        {{504, 161}, {P::None}},  // below the last line
        {{599, 399}, {P::None}},
        {{-1, 0}, {P::None}},
        {{600, 0}, {P::None}},
        {{0, 400}, {P::None}},
    });
}

// 40 lines of 8 columns need both bars: the data area ends at x 582 and
// y 382, and the square beyond is the scroll corner. The side columns, the
// check-box column and the header band reach under the bars, where the bars'
// own windows are.
TEST_F(GridGeometryTest, ScrolledRowsAndColumnsAndTheScrollCorner) {
    load(numberedLines(40, 8));
    g.m_iTopRow = 10;
    g.m_iLeftCol = 2;
    expectHits({
        {{0, 46}, {P::LineNumber, 10}},
        {{49, 46}, {P::EmployeeCell, 10}},
        {{169, 46}, {P::CheckBox, 10}},
        {{190, 0}, {P::ColumnHeader, -1, 2}},
        {{192, 28}, {P::MappingBox, -1, 2}},
        {{190, 46}, {P::Cell, 10, 2}},
        {{581, 381}, {P::Cell, 24, 5}},
        {{582, 382}, {P::ScrollCorner}},
        {{599, 399}, {P::ScrollCorner}},
        {{581, 399}, {P::None}},  // under the horizontal bar, left of the corner
        {{0, 381}, {P::LineNumber, 24}},
        {{0, 382}, {P::None}},
        {{169, 381}, {P::CheckBox, 24}},
        {{189, 390}, {P::None}},
        {{581, 10}, {P::ColumnHeader, -1, 5}},
        {{582, 10}, {P::None}},  // under the vertical bar
        {{599, 30}, {P::None}},
    });
    g.m_iLeftCol = 8;  // the horizontal bar at its far end: no column is shown
    expectHits({{{190, 0}, {P::None}}, {{190, 46}, {P::None}}, {{169, 46}, {P::CheckBox, 10}}});
}

// Where presses land and the lists open, with the layout's truncating
// arithmetic: a press at x 300 in the mapping strip is in the second shown
// column, whose list opens at its header cell's left edge, under the strip;
// a press at y 100 in the employee column opens the list over that line.
TEST_F(GridGeometryTest, WhatInputAsks) {
    load(numberedLines(40, 8));
    {
        const GridGeometry geo = geometry();
        EXPECT_EQ(geo.mappingColumnAt(300), 1);
        EXPECT_EQ(geo.mappingListOrigin(1), (Point{295, 44}));
        EXPECT_EQ(geo.checkRowAt(68), 0);
        EXPECT_EQ(geo.checkRowAt(69), 1);
        EXPECT_EQ(geo.checkRowAt(45), 0) << "truncated toward zero, not floored";
    }
    g.m_iLeftCol = 3;
    g.m_iTopRow = 1;
    const GridGeometry geo = geometry();
    EXPECT_EQ(geo.mappingColumnAt(300), 4);
    EXPECT_EQ(geo.mappingListOrigin(4), (Point{295, 44}));
    EXPECT_EQ(geo.employeeRowAt(100), 3);
    EXPECT_EQ(geo.employeeListOrigin(100), (Point{49, 92}));
    EXPECT_EQ(geo.checkRowAt(69), 2);
    EXPECT_EQ(geo.checkBox(2), (Rect{173, 74, 186, 87}));
    EXPECT_EQ(geo.scrollCorner(), (Rect{582, 382, 600, 400}));
}

// A broken state makes rectangles fail rather than wrap: asking raises a
// fault, which abandons the asking step, and hit() finds nothing there.
TEST_F(GridGeometryTest, PositionsThatDoNotFitRaiseFaults) {
    load(numberedLines(5, 3));
    g.m_iColWidth = 1 << 30;
    const GridGeometry geo = geometry();
    EXPECT_THROW(geo.headerCell(3), Fault);
    EXPECT_THROW(geo.mappingListOrigin(4), Fault);
    EXPECT_NO_THROW(geo.headerCell(0));
    EXPECT_EQ(geo.hit(Point{0, 46}), (GridHit{P::LineNumber, 0}));
}

}  // namespace
}  // namespace marlwick::test
