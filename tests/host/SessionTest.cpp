// The host's commands as the window's keys reach them.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/Session.h"
#include "support/TempFile.h"

namespace marlwick::host {
namespace {

// Runs host commands through a session on a grid of three data lines and a list of two employees,
// and checks the status text each returns along with the grid state it leaves. The session works
// on the same control the fixture holds as grid, so changes made on either side are seen by the
// other. The file must be open before the mappings are set, because they apply to its columns.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", "Works\tName\tPPS\r\nW7\tSmith Mary\tP1\r\nW9\tTom Brown\tP9\r\n"
                                                     "W3\tNobody\tP3\r\n"),
                                  eTabFormat));
        // Each employee is an id, a name, a works number and a PPS number.
        grid.SetEmpList("G1\tMary Smith\tW7\tP1\r\nG2\tTom Brown\tW8\tP9");
        grid.SetAllFieldMappings("Works No\tEmployee Name\tPPS No");
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
};

TEST_F(SessionTest, CommandsOfTheKeys) {
    Options options;
    options.outFile = (dir.path() / "o.json").string();
    options.outFormat = OutputFormat::Json;
    Session session(host, options);

    EXPECT_EQ(session.run(HostCommand::SelectNone), "no line checked");
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    EXPECT_EQ(session.run(HostCommand::SelectAll), "3 lines checked");
    EXPECT_FALSE(grid.GetChecked(0));

    EXPECT_EQ(session.run(HostCommand::MatchWorks), "matched 1 of 3 lines by works number");
    EXPECT_EQ(grid.MatchWith(), eWorksNo);
    EXPECT_EQ(session.run(HostCommand::MatchName), "matched 2 of 3 lines by name");
    EXPECT_EQ(grid.MatchWith(), eName);
    EXPECT_EQ(session.run(HostCommand::MatchPps), "matched 2 of 3 lines by PPS number");
    EXPECT_EQ(grid.MatchWith(), ePPS);

    EXPECT_EQ(session.run(HostCommand::Import), "3 lines, 3 checked, 2 matched, 1 checked line matches no employee; imported 3 records into " + options.outFile + "; mappings saved in " +
                                                    options.outFile + ".mappings");
    EXPECT_TRUE(std::filesystem::exists(options.outFile));
    EXPECT_EQ(session.run(HostCommand::Help), "");
    EXPECT_EQ(session.run(HostCommand::Quit), "");
}

TEST_F(SessionTest, AMatchKeepsOrReplacesTheLinesMatchedByHand) {
    Session session(host, Options{});
    EXPECT_EQ(session.match(eWorksNo), "matched 1 of 3 lines by works number");
    // Line 3 (W3, nobody's number) given Tom Brown by hand, with the keys.
    grid.KeyboardNavigation(true);
    const PixelRect cell = grid.CellRect(3, 0);
    host.press(static_cast<float>(cell.left + 2), static_cast<float>(cell.top + 2));
    for (const int16_t key : {kKeyLeft, kKeyF4, kKeyHome, kKeyDown, kKeyReturn}) host.key(key);
    ASSERT_EQ(grid.employeeForLine(3)[EmpName], "Tom Brown");
    EXPECT_EQ(session.match(eWorksNo, Tabulon::HandMatchRun::Keep), "matched 2 of 3 lines by works number");
    EXPECT_EQ(grid.employeeForLine(3)[EmpName], "Tom Brown");
    EXPECT_EQ(session.match(eWorksNo, Tabulon::HandMatchRun::Replace), "matched 1 of 3 lines by works number");
    EXPECT_EQ(grid.employeeForLine(3)[EmpName], "");
}

TEST_F(SessionTest, MatchWithoutItsColumnAndImportWithoutAnOutput) {
    Session session(host, Options{});
    grid.SetAllFieldMappings("(Ignore)\tEmployee Name\tPPS No");
    // Without a mapped column the match is refused with a message that names the missing field.
    EXPECT_EQ(session.match(eWorksNo), "no column is mapped to Works No: no line matched");
    EXPECT_EQ(session.run(HostCommand::Import), "no output file: start the program with --out FILE");
}

}  // namespace
}  // namespace marlwick::host
