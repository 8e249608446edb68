// An open field or employee list under the keyboard, with KeyboardNavigation
// on: the moving keys move its selection and store nothing, Enter, Space and
// Alt+Up store it, Escape stores nothing, typed letters find items by the
// letters typed within a second (the window system's clock is the test's).
// With the extension off the list's own keys store every move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

// One stroke: a key (with its shift state), a typed character, or the clock
// turned on by some milliseconds.
struct Stroke {
    int16_t key = 0;
    int16_t shift = 0;
    char typed = 0;
    int64_t waitMs = 0;
};
Stroke typed(char c) { return {.typed = c}; }
Stroke wait(int64_t ms) { return {.waitMs = ms}; }

class ListKeysTest : public PaintFixture {
protected:
    ListKeysTest() {
        container.windows().setClock([this] { return clock; });
        grid.KeyboardNavigation(true);
        grid.SetMapList("Works No,Week Ending,Employee Name,Gross,Wages,Net");
        grid.SetEmpList("G1\tMary Smith\tW7\t1234567T\r\nG2\tJohn Byrne\tW9\t7654321X\r\nG3\tMark Walsh\tW3\t1111111A");
        load(numberedLines(5, 3));
        host.press(200, 50);  // line 0, column 0
    }
    ~ListKeysTest() override { container.windows().setClock({}); }

    void give(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            if (s.waitMs != 0) clock += s.waitMs;
            else if (s.typed != 0) host.keyPress(s.typed);
            else host.key(s.key, s.shift);
        }
    }
    std::string mapping(int32_t col) const { return grid.GetFieldMappingForCol(col); }

    int64_t clock = 5000;
};

TEST_F(ListKeysTest, TheFieldListTakesItsKeysAsADropDown) {
    struct Case {
        const char* what;
        std::vector<Stroke> keys;  // after F4 on column 0
        const char* mapped;        // column 0's mapping afterwards
        bool open;                 // the list still shown
    };
    const Case cases[] = {  // each opens on Gross
        {"Down moves and stores nothing", {{kKeyDown}}, "Gross", true},
        {"Down, Down, Enter", {{kKeyDown}, {kKeyDown}, {kKeyReturn}}, "Net", false},
        {"Space stores", {{kKeyDown}, {kKeySpace}}, "Wages", false},
        {"Alt+Up stores", {{kKeyEnd}, {kKeyUp, kAltMask}}, "Net", false},
        {"Escape stores nothing", {{kKeyEnd}, {kKeyEscape}}, "Gross", false},
        {"End, Page Up, Home", {{kKeyEnd}, {kKeyPageUp}, {kKeyHome}, {kKeyDown}, {kKeyReturn}}, "Week Ending", false},
        {"Up stops at the first item", {{kKeyHome}, {kKeyUp}, {kKeyReturn}}, "Works No", false},
        {"W finds the next W", {typed('W'), {kKeyReturn}}, "Wages", false},
        {"W again steps on, round past the end", {typed('w'), typed('w'), {kKeyReturn}}, "Works No", false},
        {"and on", {typed('w'), typed('w'), typed('w'), {kKeyReturn}}, "Week Ending", false},
        {"two letters find the item", {typed('w'), typed('e'), {kKeyReturn}}, "Week Ending", false},
        {"letters a second apart start again", {typed('w'), wait(1001), typed('e'), {kKeyReturn}}, "Employee Name",
         false},
        {"within the second they add up", {typed('w'), wait(1000), typed('e'), {kKeyReturn}}, "Week Ending", false},
        {"letters nothing begins with stay", {typed('n'), typed('q'), {kKeyReturn}}, "Net", false},
        {"a letter does not store", {typed('e')}, "Gross", true},
    };
    for (const Case& c : cases) {
        grid.SetFieldMappingForCol(0, "Gross");
        clock += 5000;
        host.key(kKeyF4);
        ASSERT_TRUE(host.window("List1").visible) << c.what;
        give(c.keys);
        EXPECT_EQ(mapping(0), c.mapped) << c.what;
        EXPECT_EQ(host.window("List1").visible, c.open) << c.what;
        if (!c.open) {
            EXPECT_EQ(host.focusedWindow(), "Tabulon") << c.what << ": the keys go back to the grid";
        }
        host.key(kKeyEscape);
    }
}

TEST_F(ListKeysTest, MappingThreeColumnsByF4DownEnter) {
    for (int32_t col = 0; col < 3; ++col) {
        host.key(kKeyF4);
        for (int32_t d = 0; d <= col; ++d) host.key(kKeyDown);  // column c takes field c
        host.key(kKeyReturn);
        host.key(kKeyRight);
    }
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\tWeek Ending\tEmployee Name");
}

TEST_F(ListKeysTest, TheEmployeeListStoresOnlyOnEnter) {
    host.key(kKeyLeft);  // the employee column
    host.key(kKeyF4);
    ASSERT_TRUE(host.window("List2").visible);
    give({{kKeyDown}, {kKeyDown}});
    EXPECT_TRUE(grid.employeeForLine(0)[EmpName].empty()) << "moving stores no match";
    give({typed('m'), {kKeyReturn}});  // the next M after John Byrne
    EXPECT_EQ(grid.employeeForLine(0)[EmpName], "Mark Walsh");
    EXPECT_FALSE(host.window("List2").visible);
    host.key(kKeyF4);
    give({{kKeyHome}, {kKeyEscape}});
    EXPECT_EQ(grid.employeeForLine(0)[EmpName], "Mark Walsh") << "Escape leaves the match";
}

TEST_F(ListKeysTest, OffEveryMoveStoresAsBefore) {
    grid.KeyboardNavigation(false);
    host.press(200, 30);  // column 0's mapping box
    ASSERT_TRUE(host.window("List1").visible);
    host.key(kKeyDown);
    EXPECT_EQ(mapping(0), "Works No");
    EXPECT_FALSE(host.window("List1").visible);
    host.press(200, 30);
    host.keyPress('w');
    EXPECT_EQ(mapping(0), "Week Ending") << "the next item after the selection with that initial";
}

}  // namespace
}  // namespace marlwick::test
