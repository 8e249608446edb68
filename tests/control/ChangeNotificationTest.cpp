// What a host hears after each message: the notification for every kind of
// change, one notification a message however much it changed (a nested
// message adds to the one it runs in), and none for a message that changed
// nothing. Presses land where the grid's own geometry puts each part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EventLog.h"
#include "support/GridChangesText.h"
#include "support/GridPoints.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "support/TempFile.h"

namespace marlwick::test {
namespace {

const char* const kFields = "Works No,Employee Name,PPS No,Gross";
const char* const kEmployees = "G1\tMary Smith\tW7\tP1\r\nG2\tJohn Byrne\tW9\tP2\r\nG3\tAnn Walsh\tW3\tP3";
// Four lines of three columns; W8 is nobody's works number.
const char* const kFile = "W7\tMary Smith\t10\r\nW9\tJohn Byrne\t20\r\nW3\tAnn Walsh\t30\r\nW8\tNobody\t40\r\n";

// A grid with the lists and the file, every line checked, nothing mapped or
// matched, and a listener writing down each notification.
// Each case has a scene of its own, so that none starts from another's end.
struct Scene {
    Scene() {
        grid.SetMapList(kFields);
        grid.SetEmpList(kEmployees);
        load(kFile);
        host.setChangeListener([this](const GridChanges& c) { heard.push_back(describe(c)); });
    }
    void load(std::string_view bytes) {
        ASSERT_TRUE(grid.OpenFile(dir.write("file" + std::to_string(++files) + ".txt", bytes), eTabFormat));
    }
    GridPoints geometry() { return GridPoints(grid); }
    void pressOn(const Rect& r) {
        host.press(static_cast<float>(r.left + r.right) / 2, static_cast<float>(r.top + r.bottom) / 2);
    }
    // A pick in an open list, as the list's keys or a press make it.
    void pick(ListBox& list, std::string_view item) {
        for (int32_t i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == item) return list.ListIndex(i);
        ADD_FAILURE() << "no item " << item;
    }
    // A border's drag, by the move between the press and the release.
    void dragBorder(int32_t col, int32_t by) {
        const Rect cell = geometry().headerCell(col);
        const auto x = static_cast<float>(cell.right);
        const auto y = static_cast<float>(cell.top + 2);
        host.mouseDown(kLeftButton, 0, x, y);
        host.mouseMove(kLeftButton, 0, x + static_cast<float>(by), y);
        host.mouseUp(kLeftButton, 0, x + static_cast<float>(by), y);
    }

    HeadlessHost host{600, 400};
    Tabulon& grid = host.control();
    HeadlessContainer& container = TabulonAccess::container(host);
    TempDir dir;
    int files = 0;
    std::vector<std::string> heard;
};

using Step = std::function<void(Scene&)>;
struct Case {
    const char* name;
    Step before;  // may be empty
    Step action;
    std::vector<std::string> heard;
};

void run(const Case& c) {
    Scene s;
    if (c.before) c.before(s);
    s.heard.clear();
    c.action(s);
    EXPECT_EQ(s.heard, c.heard) << c.name;
}

TEST(ChangeNotification, EachKindOfChange) {
    const Case cases[] = {
        {"a press on a check box", {}, [](Scene& s) { s.pressOn(s.geometry().checkBox(1)); }, {"checks 1"}},
        {"SetChecked", {}, [](Scene& s) { s.grid.SetChecked(2, false); }, {"checks 2"}},
        {"SelectNone", {}, [](Scene& s) { s.grid.SelectNone(); }, {"checks 0-3"}},
        {"SelectAll after two were unchecked",
         [](Scene& s) {
             s.grid.SetChecked(1, false);
             s.grid.SetChecked(3, false);
         },
         [](Scene& s) { s.grid.SelectAll(); }, {"checks 1,3"}},
        {"a field picked in the field list", {},
         [](Scene& s) {
             s.pressOn(s.geometry().mappingBox(2));
             s.pick(s.container.List1(), "Gross");
         },
         {"mappings 2"}},
        {"a key field picked matches again in the same message", [](Scene& s) { s.grid.MatchWith(eWorksNo); },
         [](Scene& s) {
             s.pressOn(s.geometry().mappingBox(0));
             s.pick(s.container.List1(), "Works No");
         },
         {"mappings 0; matches 0-2 by run"}},
        {"SetAllFieldMappings, one entry fewer than the columns", {},
         [](Scene& s) { s.grid.SetAllFieldMappings("Works No\tEmployee Name"); }, {"mappings 0-2"}},
        {"SetAllFieldMappings, one column other",
         [](Scene& s) { s.grid.SetAllFieldMappings("Works No\tEmployee Name\tGross"); },
         [](Scene& s) { s.grid.SetAllFieldMappings("Works No\tPPS No\tGross"); }, {"mappings 1"}},
        {"MatchWith runs MatchUp", [](Scene& s) { s.grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)"); },
         [](Scene& s) { s.grid.MatchWith(eWorksNo); }, {"matches 0-2 by run"}},
        {"MatchUp after another employee list",
         [](Scene& s) {
             s.grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)");
             s.grid.MatchWith(eWorksNo);
             s.grid.SetEmpList("G9\tNew Person\tW8\tP9\r\nG1\tMary Smith\tW7\tP1");
         },
         [](Scene& s) { s.grid.MatchUp(); }, {"matches 0-3 by run"}},
        {"an employee picked in the employee list", {},
         [](Scene& s) {
             s.pressOn(s.geometry().employeeCell(3));
             s.pick(s.container.List2(), "Ann Walsh");
         },
         {"matches 3 by hand"}},
        {"a width the host sets", {}, [](Scene& s) { s.grid.ColumnWidth(1, 150); }, {"widths 1"}},
        {"a border dragged", [](Scene& s) { s.grid.AllowColumnResize(true); },
         [](Scene& s) { s.dragBorder(0, 30); }, {"widths 0"}},
        {"a new font's uniform width", {},
         [](Scene& s) {
             StdFont font = s.grid.Font();
             font.Size(font.Size() * 2);
             s.grid.Font(font);
             s.grid.LayoutRectangles();
         },
         {"widths all"}},
        {"a key moves the current cell",
         [](Scene& s) {
             s.grid.KeyboardNavigation(true);
             s.pressOn(s.geometry().cellFrame(0, 0));  // the current cell already: only the focus
         },
         [](Scene& s) { s.host.key(kKeyDown); }, {"current cell"}},
        {"a press makes a cell current", [](Scene& s) { s.grid.KeyboardNavigation(true); },
         [](Scene& s) { s.pressOn(s.geometry().cellFrame(2, 1)); }, {"current cell"}},
        {"OpenFile, as many columns", {}, [](Scene& s) { s.load(kFile); },
         {"checks all; matches all; widths all; loaded"}},
        {"OpenFile, fewer columns, a header line", [](Scene& s) { s.grid.HasHeaders(true); },
         [](Scene& s) { s.load("a\tb\r\nc\td\r\n"); },
         {"checks all; mappings 2; matches all; widths all; current cell; loaded"}},
        {"HasHeaders", {}, [](Scene& s) { s.grid.HasHeaders(true); }, {"header line"}},
        {"SetMapList", {}, [](Scene& s) { s.grid.SetMapList("Works No,Net"); }, {"field list"}},
        {"SetEmpList", {}, [](Scene& s) { s.grid.SetEmpList("G1\tMary Smith\tW7\tP1"); }, {"employee list"}},
    };
    for (const Case& c : cases) run(c);
}

// A setter given the value it holds, a repaint, a layout that changes no
// width, a read, a press on what changes nothing: no notification.
TEST(ChangeNotification, NothingChangedNothingHeard) {
    const Case cases[] = {
        {"SetChecked to the value it has", {}, [](Scene& s) { s.grid.SetChecked(2, true); }, {}},
        {"SelectAll with every line checked", {}, [](Scene& s) { s.grid.SelectAll(); }, {}},
        {"SetAllFieldMappings with the mappings there are", {},
         [](Scene& s) { s.grid.SetAllFieldMappings("(Ignore)\t(Ignore)\t(Ignore)"); }, {}},
        {"MatchUp matching as before",
         [](Scene& s) {
             s.grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)");
             s.grid.MatchWith(eWorksNo);
         },
         [](Scene& s) { s.grid.MatchUp(); }, {}},
        {"MatchWith no key", {}, [](Scene& s) { s.grid.MatchWith(eNoMatch); }, {}},
        {"the employee the line has, picked again",
         [](Scene& s) {
             s.pressOn(s.geometry().employeeCell(1));
             s.pick(s.container.List2(), "Ann Walsh");
         },
         [](Scene& s) {
             s.pressOn(s.geometry().employeeCell(1));
             s.pick(s.container.List2(), "John Byrne");
             s.pressOn(s.geometry().employeeCell(1));
             s.pick(s.container.List2(), "Ann Walsh");
         },
         {"matches 1 by hand", "matches 1 by hand"}},
        {"a width the column has", {}, [](Scene& s) { s.grid.ColumnWidth(1, s.grid.ColumnWidth(1)); }, {}},
        {"HasHeaders as it is", {}, [](Scene& s) { s.grid.HasHeaders(false); }, {}},
        {"SetMapList with the same fields", {}, [](Scene& s) { s.grid.SetMapList(kFields); }, {}},
        {"SetEmpList with the same employees", {}, [](Scene& s) { s.grid.SetEmpList(kEmployees); }, {}},
        {"a file that cannot be read", {}, [](Scene& s) { (void)s.grid.OpenFile(s.dir.path().string() + "/none", eTabFormat); },
         {}},
        {"repaints, layouts, a resize and reads", {},
         [](Scene& s) {
             s.grid.Refresh();
             s.grid.LayoutRectangles();
             s.host.resize(500, 300);
             (void)s.grid.GetCellText(0, 0);
             (void)s.grid.CheckedRowsCount();
         },
         {}},
        {"a press on a line number, and a list opened and closed", {},
         [](Scene& s) {
             s.pressOn(s.geometry().lineNumberCell(1));
             s.pressOn(s.geometry().mappingBox(1));
             s.host.key(kKeyEscape);
             s.host.focusAway();
         },
         {}},
    };
    for (const Case& c : cases) run(c);
}

// A host's MouseDown handler that changes more: its changes are the press's.
TEST(ChangeNotification, OneMessageOneNotification) {
    Scene s;
    struct Handler : EventLog {
        Tabulon* grid = nullptr;
        void MouseDown(int16_t&, int16_t&, float&, float&) override {
            grid->SelectNone();
            grid->SetChecked(0, true);
        }
    } handler;
    handler.grid = &s.grid;
    s.host.setEventSink(&handler);
    s.pressOn(s.geometry().checkBox(1));
    EXPECT_EQ(s.heard, (std::vector<std::string>{"checks 0-3"}));
    s.host.setEventSink(nullptr);
}

// Matching by name lets pending messages run; a press handled there is part
// of the matching's message, not a notification of its own.
TEST(ChangeNotification, AMessageRunInsideAnotherAddsToIt) {
    Scene s;
    s.grid.SetAllFieldMappings("(Ignore)\tEmployee Name\t(Ignore)");
    s.heard.clear();
    const Rect box = s.geometry().checkBox(3);
    s.container.windows().postMouseDown(kLeftButton, 0, static_cast<float>(box.left + 6),
                                        static_cast<float>(box.top + 6));
    s.grid.MatchWith(eName);
    EXPECT_FALSE(s.grid.GetChecked(3)) << "the press ran inside the matching";
    EXPECT_EQ(s.heard, (std::vector<std::string>{"checks 3; matches 0-2 by run"}));
}

// A listener may call the control back: what that changes is announced by
// itself, after the notification the listener is hearing.
TEST(ChangeNotification, AListenerCallingBackHearsItsOwnChangeAfter) {
    Scene s;
    bool once = false;
    s.host.setChangeListener([&](const GridChanges& c) {
        s.heard.push_back(describe(c));
        if (!once) {
            once = true;
            s.grid.SelectNone();
        }
    });
    s.grid.SetChecked(1, false);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"checks 1", "checks 0,2-3"}));
    EXPECT_EQ(s.grid.CheckedRowsCount(), 0);
}

// The current cell's own listener hears once a message moved it, with
// where it is then.
TEST(ChangeNotification, TheCurrentCellListenerHearsTheCellAtTheMessagesEnd) {
    Scene s;
    std::vector<std::pair<int32_t, int32_t>> cells;
    s.host.setCurrentCellListener([&](int32_t line, int32_t col) { cells.emplace_back(line, col); });
    s.grid.KeyboardNavigation(true);
    s.pressOn(s.geometry().cellFrame(2, 1));
    s.host.key(kKeyLeft);
    s.host.key(kKeyLeft);
    s.host.key(kKeyLeft);  // already on the employee column
    EXPECT_EQ(cells, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {2, 0}, {2, -1}}));
}

}  // namespace
}  // namespace marlwick::test
