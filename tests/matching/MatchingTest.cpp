// Matching lines to employees: MatchWith, MatchUp, FindBy and reading a
// line's employee.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/GridState.h"
#include "support/HostFixture.h"
#include "support/Readback.h"

namespace marlwick {
namespace {

using test::textOf;
using Matches = std::vector<int32_t>;

// Rows are split by CR LF and fields by tabs: identifier, name, works number, PPS number. Mary is
// employee 0 and Tom employee 1, but m_iEmpMatch stores the index plus one, so in the expected
// vectors 1 means Mary, 2 means Tom and 0 means no match.
const char* const kEmployees = "G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X";

class MatchingTest : public test::HostFixture {
protected:
    void SetUp() override { grid.SetEmpList(kEmployees); }
    std::string nameOf(int32_t line) { return textOf(grid.GetEmployeeDataForLine(line, EmpName)); }
};

TEST_F(MatchingTest, ByWorksNumber) {
    load("a\tb\tW9\r\nc\td\tW7\r\ne\tf\tW8");
    grid.SetAllFieldMappings("(Ignore)\tAmount\tWorks No");
    const int before = paints();
    grid.MatchWith(eWorksNo);
    EXPECT_EQ(grid.MatchWith(), eWorksNo);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{2, 1, 0}));
    EXPECT_GT(paints(), before);
    EXPECT_EQ(container.changedProperties(), (std::vector<std::string>{"MatchWith"}));
    EXPECT_EQ(nameOf(0), "Tom Brown");
    EXPECT_EQ(nameOf(2), "");
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(1, EMPGUID)), "G1");
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(1, EmpNameKey)), "MARYSMITH");
}

TEST_F(MatchingTest, ByNameKeyAndByPps) {
    load("brown, tom\t1234567T\r\nSmith  Mary.\t7654321X\r\nTom brown\tnone");
    grid.SetAllFieldMappings("Employee Name\tPPS No");
    grid.MatchWith(eName);
    // The first cell sorts to BROWNTOM, Tom's key, and the second to MARYSMITH. In the third, 'T'
    // sorts before 'b', so the words keep their order and the key differs from Tom's.
    EXPECT_EQ(state.m_iEmpMatch, (Matches{2, 1, 0})) << "'Tom brown' sorts to TOMBROWN";
    grid.MatchWith(ePPS);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{1, 2, 0}));
}

TEST_F(MatchingTest, EveryRowIsMatchedAgainAndTheHeaderLineToo) {
    load("Works No\tW7\r\nx\tW9\r\n\tW8");
    grid.HasHeaders(true);
    grid.SetAllFieldMappings("Works No\tWorks No");
    // Row 2 starts with a match that its empty key cell must clear, so a run has to overwrite old
    // values, not just fill gaps.
    state.m_iEmpMatch = {0, 0, 1};  // a match made by hand
    grid.SetEmpList("G0\tHeader\tWorks No\r\n" + std::string(kEmployees));
    grid.MatchWith(eWorksNo);
    // Column 0 holds the key. Had column 1 been read, W7 and W9 would have given 2 and 3 for the
    // first two rows.
    EXPECT_EQ(state.m_iEmpMatch, (Matches{1, 0, 0})) << "the lower of two key columns; empty keys find no one";
}

TEST_F(MatchingTest, NoKeyColumnOrNoKeyChangesNothing) {
    load("W9\r\nW7");
    // 5 and 6 lie beyond the two employees, so a match run could not produce them and a rewrite
    // would show.
    state.m_iEmpMatch = {5, 6};
    int before = paints();
    grid.MatchWith(ePPS);  // no column is mapped to "PPS No"
    EXPECT_EQ(grid.MatchWith(), ePPS);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{5, 6}));
    EXPECT_EQ(paints(), before);

    grid.SetAllFieldMappings("Works No");
    before = paints();
    grid.MatchWith(eNoMatch);
    EXPECT_EQ(grid.MatchWith(), eNoMatch);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{5, 6}));
    EXPECT_EQ(paints(), before);
    EXPECT_EQ(container.changedProperties(), (std::vector<std::string>{"MatchWith", "MatchWith"}));
}

TEST_F(MatchingTest, AKeyColumnBeyondTheFileRepaintsButMatchesNothing) {
    load("a\tb\tc\r\nd\te\tf");
    state.m_iEmpMatch = {1, 2};
    // The file has columns 0 to 2 and the PPS mapping sits at column 3. A key column is therefore
    // found, which is enough for the repaint, but no row has a cell there and the old matches
    // stay.
    grid.SetAllFieldMappings("A\tB\tC\tPPS No");
    const int before = paints();
    grid.MatchWith(ePPS);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{1, 2}));
    EXPECT_GT(paints(), before);
}

TEST_F(MatchingTest, BeforeAnyFileMatchUpDoesNothing) {
    grid.MatchWith(eWorksNo);
    grid.SetAllFieldMappings("Works No");
    grid.MatchUp();
    EXPECT_TRUE(state.m_iEmpMatch.empty());
    EXPECT_EQ(nameOf(0), "");
}

TEST_F(MatchingTest, AnyOtherKeyMatchesTheIdentifierFromAColumnMappedToNothing) {
    load("G2\tx\r\nG1\ty\r\nG3\tz");
    // Column 0 has an empty mapping. Key 7 picks that column and compares it with the identifier:
    // G2 gives 2, G1 gives 1 and G3 is unknown.
    grid.SetAllFieldMappings("\tWorks No");
    grid.MatchWith(7);
    EXPECT_EQ(grid.MatchWith(), 7);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{2, 1, 0}));
}

TEST_F(MatchingTest, APunctuationCellFindsTheFirstEmployeeWithoutANameKey) {
    load("-\r\n\r\nTom Brown");
    grid.SetAllFieldMappings("Employee Name");
    grid.MatchWith(eName);
    EXPECT_EQ(state.m_iEmpMatch, (Matches{0, 0, 2})) << "no employee has an empty key";
    // G3 is employee 2 and G4 employee 3, both with an empty name key. The '-' cell reduces to an
    // empty key too and takes the earlier one, stored as 3.
    grid.SetEmpList(std::string(kEmployees) + "\r\nG3\t.\r\nG4\r\n");
    grid.MatchUp();
    EXPECT_EQ(state.m_iEmpMatch, (Matches{3, 0, 2})) << "'.' is the first empty key; an empty cell is no key";
}

TEST_F(MatchingTest, FindBy) {
    grid.SetEmpList(std::string(kEmployees) + "\r\nG3\tSmith Mary\tW9\r\nG4\t-");
    struct Case {
        const char* find;
        EmpArray key;
        int32_t found;
    };
    // FindBy returns the plain index or -1, not the index plus one that m_iEmpMatch holds. Works
    // numbers compare exactly, including case and trailing spaces. For EmpNameKey the search text
    // is first turned into a key: 'mary smith' becomes MARYSMITH and finds employee 0 before
    // employee 2, which shares that key.
    const Case cases[] = {
        {"W9", EMPWorks, 1},  // the first of two
        {"w9", EMPWorks, -1},
        {"W9 ", EMPWorks, -1},
        {"", EmpName, -1},
        {"", EMPWorks, -1},  // an empty key finds no one, also where fields are empty
        {"W9", static_cast<EmpArray>(7), -1},
        {"W9", static_cast<EmpArray>(-1), -1},
        {"G2", EMPGUID, 1},
        {"7654321X", EmpPPS, 1},
        {"Smith Mary", EmpName, 2},
        {"mary smith", EmpNameKey, 0},
        {"MARYSMITH", EmpNameKey, 0},
        {"?!", EmpNameKey, 3},  // an empty name key matches a stored empty key
    };
    for (const Case& c : cases) EXPECT_EQ(grid.FindBy(c.find, c.key), c.found) << c.find << " / " << c.key;
}

TEST_F(MatchingTest, GetEmployeeDataForLineOutsideAnythingIsEmpty) {
    load("W9\r\nW7");
    grid.SetAllFieldMappings("Works No");
    grid.MatchWith(eWorksNo);
    EXPECT_EQ(nameOf(0), "Tom Brown");
    for (auto [line, key] : {std::pair{-1, EmpName}, {0, static_cast<EmpArray>(5)}, {0, static_cast<EmpArray>(-1)}, {2, EmpName}, {INT32_MAX, EmpName}})
        EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(line, key)), "") << line << " / " << key;
    state.m_iEmpMatch[1] = 3;  // beyond the table
    EXPECT_EQ(nameOf(1), "");
}

// employeeForLine views every field GetEmployeeDataForLine copies, one key
// at a time: unmatched lines, matched ones, a match beyond the table, lines
// that are not there and no employees at all.
TEST_F(MatchingTest, EmployeeForLineGivesEveryFieldOfTheLinesEmployee) {
    load("W9\r\nW7\r\nW8");
    grid.SetAllFieldMappings("Works No");
    auto agree = [&](const char* when) {
        for (int32_t line : {-1, 0, 1, 2, 3, INT32_MAX}) {
            const std::array<std::string_view, 5> fields = grid.employeeForLine(line);
            for (int32_t k = EMPGUID; k <= EmpNameKey; ++k)
                EXPECT_EQ(fields[static_cast<std::size_t>(k)], textOf(grid.GetEmployeeDataForLine(line, static_cast<EmpArray>(k))))
                    << when << ": line " << line << ", field " << k;
        }
    };
    agree("before matching");
    grid.MatchWith(eWorksNo);
    EXPECT_EQ(grid.employeeForLine(0)[EmpName], "Tom Brown");
    EXPECT_EQ(grid.employeeForLine(1)[EmpNameKey], "MARYSMITH");
    EXPECT_EQ(grid.employeeForLine(2)[EMPGUID], "");
    agree("matched");
    state.m_iEmpMatch[2] = 3;  // beyond the table
    agree("a match beyond the table");
    grid.SetEmpList("");
    agree("no employees");
}

TEST_F(MatchingTest, ANewEmployeeListKeepsTheOldIndexesUntilMatchUp) {
    load("W9\r\nW7");
    grid.SetAllFieldMappings("Works No");
    grid.MatchWith(eWorksNo);
    grid.SetEmpList("H1\tAnn\tW7\r\nH2\tBob\tW9");
    EXPECT_EQ(state.m_iEmpMatch, (Matches{2, 1}));
    EXPECT_EQ(nameOf(0), "Bob") << "the old index, in the new table";
    grid.MatchUp();
    EXPECT_EQ(state.m_iEmpMatch, (Matches{2, 1}));
    // Both lists so far had W7 before W9, so the first MatchUp could not show a change. Reversing
    // the rows makes the recomputed indexes differ.
    grid.SetEmpList("H2\tBob\tW9\r\nH1\tAnn\tW7");
    grid.MatchUp();
    EXPECT_EQ(state.m_iEmpMatch, (Matches{1, 2}));
}

}  // namespace
}  // namespace marlwick
