// The employee table and List2, built from the host's employee-list string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GridState.h"
#include "support/HostFixture.h"
#include "support/Readback.h"

namespace marlwick {
namespace {

using test::Items;
using test::itemsOf;
using Records = std::vector<EmployeeRecord>;

// Two complete records: identifier, name, works number and PPS number. There is no CR LF at the
// end, since that would add a third, empty record.
const char* const kTwo = "G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X";

class EmployeeListTest : public test::HostFixture {
protected:
    // Before a list is set, or after an empty one, there may be no table to point to; an empty
    // vector then stands in. Comparing with it cannot tell a missing table from one without
    // records, so exists() is the check for that.
    Records records() const {
        const auto& shared = state.m_strEmployees.records();
        return shared ? *shared : Records{};
    }
    Items list2() const { return itemsOf(container.List2()); }
};

TEST_F(EmployeeListTest, OneRecordPerLineAndOneItemPerName) {
    const int before = paints();
    grid.SetEmpList(kTwo);
    // The fifth value is the name key: the words in capitals, sorted and joined without spaces, so
    // "Tom Brown" becomes BROWNTOM.
    EXPECT_EQ(records(), (Records{{"G1", "Mary Smith", "W7", "1234567T", "MARYSMITH"},
                                  {"G2", "Tom Brown", "W9", "7654321X", "BROWNTOM"}}));
    // The number beside each name is the index of its record in the table.
    EXPECT_EQ(list2(), (Items{{"Mary Smith", 0}, {"Tom Brown", 1}}));
    EXPECT_EQ(paints(), before) << "the new names show at the next paint";
}

TEST_F(EmployeeListTest, LinesAndFields) {
    struct Case {
        const char* name;
        std::string in;
        Records records;
        Items items;
    };
    // An item's data is its record's index, not its place in the list: where G1 has no name, Tom
    // is the first item but carries 1. A record gets an item once its line reaches the name field,
    // even if that field is empty, so three tabs give an item and "G1" alone gives none.
    const Case cases[] = {
        {"a final CR LF adds an empty record", std::string(kTwo) + "\r\n",
         {{"G1", "Mary Smith", "W7", "1234567T", "MARYSMITH"}, {"G2", "Tom Brown", "W9", "7654321X", "BROWNTOM"}, {}},
         {{"Mary Smith", 0}, {"Tom Brown", 1}}},
        {"quotes vanish everywhere", "\"G1\"\t\"Mary \"\"M\"\" Smith\"\tW\"7",
         {{"G1", "Mary M Smith", "W7", "", "MMARYSMITH"}}, {{"Mary M Smith", 0}}},
        {"spaces are trimmed, tabs cut", "  G1 \t  Mary  Smith \t W7\t\t extra\tfields",
         {{"G1", "Mary  Smith", "W7", "", "MARYSMITH"}}, {{"Mary  Smith", 0}}},
        {"an identifier alone has no list item", "G1\r\nG2\tTom",
         {{"G1", "", "", "", ""}, {"G2", "Tom", "", "", "TOM"}}, {{"Tom", 1}}},
        {"empty lines are empty records", "\r\n\r\nG3\tAnn",
         {{}, {}, {"G3", "Ann", "", "", "ANN"}}, {{"Ann", 2}}},
        {"a lone LF or CR stays in its field", "G1\tMary\nSmith\tW7\rW8\nG2",
         {{"G1", "Mary\nSmith", "W7\rW8\nG2", "", "MARYSMITH"}}, {{"Mary\nSmith", 0}}},
        {"CR CR LF leaves a CR", "G1\tAnn\r\r\nG2",
         {{"G1", "Ann\r", "", "", "ANN"}, {"G2", "", "", "", ""}}, {{"Ann\r", 0}}},
        {"tabs only: an empty name is still a name", "\t\t\t",
         {{"", "", "", "", ""}}, {{"", 0}}},
        {"a name of punctuation has an empty key", "G1\t-\tW1",
         {{"G1", "-", "W1", "", ""}}, {{"-", 0}}},
        {"letters outside A-Z drop out of the key", "G1\tSeán Ó Briain",
         {{"G1", "Seán Ó Briain", "", "", "BRIAINSEN"}}, {{"Seán Ó Briain", 0}}},
    };
    for (const Case& c : cases) {
        grid.SetEmpList(c.in);
        EXPECT_EQ(records(), c.records) << c.name;
        EXPECT_EQ(list2(), c.items) << c.name;
    }
}

TEST_F(EmployeeListTest, AHundredThousandFieldsOnALine) {
    std::string line = "G1\tAnn\tW1\tP1";
    // Fields after the fourth are dropped, however many there are.
    for (int i = 0; i < 100000; ++i) line += "\tx";
    grid.SetEmpList(line);
    EXPECT_EQ(records(), (Records{{"G1", "Ann", "W1", "P1", "ANN"}}));
}

// An empty list empties List2, so it leaves no table either: the two never
// disagree, and matches already stored then read as no employee.
TEST_F(EmployeeListTest, AnEmptyListLeavesNoTable) {
    // Quotes are removed from the list, so a string of nothing but quotes counts as empty. The
    // full list is set again in each round so that there is a table to lose.
    for (const char* empty : {"", "\"", "\"\"\"\""}) {
        grid.SetEmpList(kTwo);
        // A stored match is the record's index plus one, so 2 means Tom Brown at index 1.
        state.m_iEmpMatch = {2};
        grid.SetEmpList(empty);
        EXPECT_FALSE(state.m_strEmployees.exists()) << '"' << empty << '"';
        EXPECT_EQ(list2(), Items{}) << '"' << empty << '"';
        // The same search would give 1 while the two-record list is in place.
        EXPECT_EQ(grid.FindBy("W9", EMPWorks), -1);
        EXPECT_EQ(state.m_iEmpMatch, (std::vector<int32_t>{2})) << "matches keep their indexes";
        // Row 0 still holds match 2, which no longer leads to a record; the answer must be an
        // empty string, as textOf fails on a variant of another type.
        EXPECT_EQ(test::textOf(grid.GetEmployeeDataForLine(0, EmpName)), "");
    }
}

TEST_F(EmployeeListTest, ANewListReplacesTheOldOneWhole) {
    // The first list is the longer one, so records or items left over from it would show up in the
    // comparisons below.
    grid.SetEmpList(std::string(kTwo) + "\r\nG3\tZoe");
    grid.SetEmpList("H1\tAnn");
    EXPECT_EQ(records(), (Records{{"H1", "Ann", "", "", "ANN"}}));
    EXPECT_EQ(list2(), (Items{{"Ann", 0}}));
}

}  // namespace
}  // namespace marlwick
