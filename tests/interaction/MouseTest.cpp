// A person's presses on the grid: check boxes flip and redraw alone, presses
// elsewhere only close lists or are reported, and every notification reaches
// the host with its arguments. The layout is the worked example's (rows 23
// high from y 46, the check-box column from x 169 to 190).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Control.h"
#include "render/GridGeometry.h"
#include "support/EventLog.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class MouseTest : public PaintFixture {
protected:
    MouseTest() { host.setEventSink(&events); }
    EventLog events;
};

TEST_F(MouseTest, BeforeALoadAPressDoesNothingButTheOtherEventsArrive) {
    paint();
    host.press(170, 50);
    host.mouseMove(0, 0, 300.5f, 200.25f);
    host.key('A');
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MouseUp 1 0 170 50", "Click", "MouseMove 0 0 300.5 200.25",
                                                     "KeyDown 65 0", "KeyPress 97", "KeyUp 65 0"}));
}

// With a header line the body starts at line 1: y 46 to 68 is line 1, y 69
// line 2; the header line is never reached.
TEST_F(MouseTest, APressOnTheCheckBoxColumnFlipsTheLineUnderIt) {
    grid.HasHeaders(true);
    load(numberedLines(10, 3));
    ASSERT_EQ(g.m_iTopRow, 1);
    struct Case {
        float y;
        int32_t line;  // -1: none flips
    };
    for (const Case c : {Case{46, 1}, Case{68.4f, 1}, Case{68.5f, 1} /* half to even: 68 */, Case{68.6f, 2}, Case{69, 2}, Case{45, -1}, Case{252, 9},
                         Case{253, -1}}) {
        grid.SelectAll();
        host.press(170, c.y);
        for (int32_t line = 0; line <= 9; ++line)
            EXPECT_EQ(grid.GetChecked(line), line != 0 && line != c.line) << "press at y " << c.y << ", line " << line;
    }
}

TEST_F(MouseTest, AToggleRedrawsTheOneBoxAndNothingElse) {
    grid.HasHeaders(true);
    load(numberedLines(10, 3));
    paint();
    const int before = paints();
    host.press(180, 69);  // line 2, whose box is at (173, 74)
    EXPECT_EQ(paints(), before) << "no repaint";
    EXPECT_FALSE(grid.GetChecked(2));
    Image picture = host.snapshot();
    EXPECT_TRUE(drawnAt(picture, 173, 74, resourcePixels("#101")));
    EXPECT_TRUE(drawnAt(picture, 173, 51, resourcePixels("#102"))) << "line 1 keeps its tick";
    host.press(180, 69);
    EXPECT_TRUE(drawnAt(host.snapshot(), 173, 74, resourcePixels("#102")));
    EXPECT_TRUE(grid.GetChecked(2));
}

TEST_F(MouseTest, EveryButtonFlipsAndADoubleClickFlipsOnce) {
    load(numberedLines(5, 3));
    host.mouseDown(kRightButton, kCtrlMask, 175, 50);
    host.mouseUp(kRightButton, kCtrlMask, 175, 50);
    EXPECT_FALSE(grid.GetChecked(0)) << "the right button with Ctrl";
    host.doubleClick(175, 50);
    EXPECT_TRUE(grid.GetChecked(0)) << "the double click's second press is only relayed";
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MouseDown 2 2 175 50", "MouseUp 2 2 175 50",
                                                     "MouseDown 1 0 175 50", "MouseUp 1 0 175 50", "Click",
                                                     "DblClick", "MouseUp 1 0 175 50"}));
}

TEST_F(MouseTest, PressesOutsideTheCheckBoxesChangeNoFlag) {
    load(numberedLines(5, 3));
    struct Case {
        const char* where;
        float x;
        float y;
    };
    for (const Case c : {Case{"the check-box column's right edge", 190, 50}, Case{"a cell", 300, 100},
                         Case{"below the last line", 175, 46 + 6 * 23}, Case{"the line numbers", 20, 50},
                         Case{"the corner box", 20, 20}, Case{"a column title", 300, 10}}) {
        events.seen.clear();
        host.mouseDown(kLeftButton, 0, c.x, c.y);
        host.mouseUp(kLeftButton, 0, c.x, c.y);
        EXPECT_EQ(grid.CheckedRowsCount(), 5) << c.where;
        EXPECT_EQ(events.only("MouseDown").size(), 1u) << c.where << ": the press is still reported";
    }
}

// Presses at the edge pixels of the parts the grid reports, scrolled, reach
// that line or column, and the control's hit test names the same part: input
// finds rows and columns with the formulas drawing places them by.
TEST_F(MouseTest, PressesAtTheReportedPartsReachTheirLineOrColumn) {
    load(numberedLines(40, 8));
    container.VScroll1().Value(3);
    container.HScroll1().Value(2);
    Control& control = TabulonAccess::control(grid);
    const GridGeometry geo = control.geometry();
    const auto edges = [](const Rect& r) { return std::vector<Point>{{r.left, r.top}, {r.right - 1, r.bottom - 1}}; };
    const auto press = [&](Point p) {
        host.focusAway();  // no list left open over the next press
        host.press(static_cast<float>(p.x), static_cast<float>(p.y));
        return control.hitTest(p);
    };
    for (const int32_t row : {3, 10, 16}) {  // the first shown line, one inside, the last shown whole
        for (const Point p : edges(geo.checkCell(row))) {
            grid.SelectAll();
            EXPECT_EQ(press(p), (GridHit{GridPart::CheckBox, row})) << p.x << ", " << p.y;
            EXPECT_FALSE(grid.GetChecked(row)) << p.x << ", " << p.y;
            EXPECT_EQ(grid.CheckedRowsCount(), 39) << "that line alone flips";
        }
        for (const Point p : edges(geo.employeeCell(row))) {
            EXPECT_EQ(press(p), (GridHit{GridPart::EmployeeCell, row})) << p.x << ", " << p.y;
            EXPECT_EQ(g.m_iEmpListRow, row) << p.x << ", " << p.y;
        }
    }
    for (const int32_t col : {2, 4}) {  // the first shown column and the last shown whole
        for (const Point p : edges(geo.mappingBox(col))) {
            EXPECT_EQ(press(p), (GridHit{GridPart::MappingBox, -1, col})) << p.x << ", " << p.y;
            EXPECT_EQ(g.m_iMapListCol, col) << p.x << ", " << p.y;
        }
    }
}

// The events carry the very variables the surface delivered, unrounded, and
// a handler sees the new check state already.
TEST_F(MouseTest, TheHostSeesThePressWithTheNewCheckState) {
    load(numberedLines(5, 3));
    struct Probe : EventLog {
        Tabulon* grid = nullptr;
        bool checkedAtMouseDown = true;
        void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override {
            checkedAtMouseDown = grid->GetChecked(0);
            EventLog::MouseDown(b, s, x, y);
        }
    } probe;
    probe.grid = &grid;
    host.setEventSink(&probe);
    host.mouseDown(kLeftButton, kShiftMask, 175.75f, 50.5f);
    EXPECT_FALSE(probe.checkedAtMouseDown);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"MouseDown 1 1 175.75 50.5"}));
}

TEST_F(MouseTest, KeysGoToTheFocusedSurfaceAsEvents) {
    load(numberedLines(5, 3));
    host.key('B', kShiftMask);  // nothing has the focus yet
    EXPECT_TRUE(events.seen.empty());
    host.press(300, 100);
    EXPECT_EQ(host.focusedWindow(), "Tabulon");
    events.seen.clear();
    host.key('B', kShiftMask);
    host.key(40);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"KeyDown 66 1", "KeyPress 66", "KeyUp 66 1", "KeyDown 40 0",
                                                     "KeyUp 40 0"}));
}

}  // namespace
}  // namespace marlwick::test
