// The counts a window shows and the fingerprint that tells it whether the
// work changed since the last import.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "host/WorkState.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::host {

void PrintTo(const WorkState& s, std::ostream* os) {
    *os << workCountsText(s) << ", " << s.lines << " lines, fingerprint " << s.fingerprint;
}

namespace {

class WorkStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", "Works\tName\r\nW7\tMary\r\nW9\tTom\r\nW3\tNobody\r\n"), eTabFormat));
        grid.SetEmpList("G1\tMary Smith\tW7\tP1\r\nG2\tTom Brown\tW9\tP9");
        grid.SetAllFieldMappings("Works No\t(Ignore)");
        grid.MatchWith(eWorksNo);
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
};

TEST_F(WorkStateTest, CountsAfterChecksAndMatches) {
    WorkState s = workState(grid);
    EXPECT_EQ(s.lines, 3);
    EXPECT_EQ(s.checked, grid.CheckedRowsCount());
    EXPECT_EQ(s.matched, 2);
    grid.SelectAll();
    s = workState(grid);
    EXPECT_EQ(s.checked, 3);  // the data lines: SelectAll leaves the header line
    EXPECT_EQ(s.checkedUnmatched, 1);  // W3
    EXPECT_EQ(workCountsText(s), "3 checked, 2 matched, 1 checked with no employee");
    grid.SelectNone();
    s = workState(grid);
    EXPECT_EQ(s.checked, 0);
    EXPECT_EQ(s.checkedUnmatched, 0);
}

// Each kind of work changes the fingerprint; doing it back restores it, and
// what is no work (a repaint, a read) leaves it.
TEST_F(WorkStateTest, FingerprintFollowsChecksMappingsAndMatches) {
    grid.SelectAll();
    const uint64_t before = workState(grid).fingerprint;
    grid.Refresh();
    EXPECT_EQ(workState(grid).fingerprint, before);
    struct Change {
        const char* what;
        std::function<void()> change;
        std::function<void()> back;
    };
    const Change changes[] = {
        {"the checks", [&] { grid.SelectNone(); }, [&] { grid.SelectAll(); }},
        {"a mapping", [&] { grid.SetAllFieldMappings("Works No\tEmployee Name"); },
         [&] { grid.SetAllFieldMappings("Works No\t(Ignore)"); }},
        {"the matches", [&] { grid.SetEmpList("G1\tMary Smith\tW9\tP1"), grid.MatchUp(); },
         [&] { grid.SetEmpList("G1\tMary Smith\tW7\tP1\r\nG2\tTom Brown\tW9\tP9"), grid.MatchUp(); }},
    };
    for (const Change& c : changes) {
        c.change();
        EXPECT_NE(workState(grid).fingerprint, before) << c.what;
        c.back();
        EXPECT_EQ(workState(grid).fingerprint, before) << c.what;
    }
}

// Following the notifications gives what a whole pass gives, after every
// kind of change.
TEST_F(WorkStateTest, TheTrackerFollowsTheNotifications) {
    WorkTracker tracker;
    tracker.reset(grid);
    host.setChangeListener([&](const GridChanges& c) { tracker.follow(grid, c); });
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a check", [&] { grid.SetChecked(2, false); }},
        {"all checks", [&] { grid.SelectNone(); }},
        {"all checks back", [&] { grid.SelectAll(); }},
        {"the header line off, then on", [&] { grid.HasHeaders(false); }},
        {"line 0 checked as a data line", [&] { grid.SetChecked(0, true); }},
        {"the header line on", [&] { grid.HasHeaders(true); }},
        {"a mapping", [&] { grid.SetAllFieldMappings("Works No\tEmployee Name"); }},
        {"matches", [&] { grid.SetEmpList("G1\tMary Smith\tW9\tP1"), grid.MatchUp(); }},
        {"another employee list alone", [&] { grid.SetEmpList("G7\tTom Brown\tW9\tP9"); }},
        {"a load", [&] { ASSERT_TRUE(grid.OpenFile(dir.write("u.txt", "W9\tTom\r\nW7\tMary\r\n"), eTabFormat)); }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_EQ(tracker.state(), workState(grid)) << c.what;
        // A checked header line is no checked line (the control's count agrees).
        EXPECT_EQ(tracker.state().checked, grid.CheckedRowsCount()) << c.what;
    }
}

// A notification's lines are all it reads: a change it is not told of stays
// unseen, so a click costs a line whatever the file's length.
TEST_F(WorkStateTest, TheTrackerReadsOnlyTheLinesItIsTold) {
    grid.SelectAll();
    WorkTracker tracker;
    tracker.reset(grid);
    grid.SetChecked(3, false);  // untold
    GridChanges told;
    told.checks.add(1);
    grid.SetChecked(1, false);
    tracker.follow(grid, told);
    EXPECT_EQ(tracker.state().checked, 2) << "lines 2 and 3 as it last read them";
    EXPECT_EQ(workState(grid).checked, 1);
}

}  // namespace
}  // namespace marlwick::host
