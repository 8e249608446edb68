// The employee list with EmployeeListDetails on: "(no employee)" first, which
// takes a match back, and the works and PPS numbers beside each name, shown
// whole in a list made wide enough. Off, the list holds the names alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class EmployeeListDetailsTest : public PaintFixture {
protected:
    EmployeeListDetailsTest() {
        grid.SetMapList("Works No,Gross");
        grid.SetEmpList("G1\tMary Smith\tW7\t1234567T\r\nG2\tJohn Byrne\t\t7654321X\r\nG3\tAnn Walsh\t\t");
        load("W9\tx\r\nW7\ty\r\n");
        grid.SetAllFieldMappings("Works No\tGross");
        grid.MatchWith(eWorksNo);  // line 1: Mary Smith
    }
    std::vector<std::string> items() {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < container.List2().ListCount(); ++i) texts.push_back(container.List2().List(i));
        return texts;
    }
    void open(int32_t line) { host.press(60, static_cast<float>(50 + 23 * line)); }
    std::string nameOf(int32_t line) const { return std::string(grid.employeeForLine(line)[EmpName]); }
};

TEST_F(EmployeeListDetailsTest, TheItemsOnAndOff) {
    EXPECT_EQ(items(), (std::vector<std::string>{"Mary Smith", "John Byrne", "Ann Walsh"}));
    EXPECT_EQ(host.window("List2").width, 134);
    grid.EmployeeListDetails(true);
    EXPECT_EQ(items(), (std::vector<std::string>{"(no employee)", "Mary Smith  (W7, 1234567T)",
                                                 "John Byrne  (7654321X)", "Ann Walsh"}));
    grid.EmployeeListDetails(false);
    EXPECT_EQ(items(), (std::vector<std::string>{"Mary Smith", "John Byrne", "Ann Walsh"}));
    EXPECT_EQ(host.window("List2").width, 134) << "back to the width it was made with";
}

TEST_F(EmployeeListDetailsTest, ItOpensOnTheMatchAndNoEmployeeTakesItBack) {
    grid.EmployeeListDetails(true);
    open(0);
    EXPECT_EQ(container.List2().ListIndex(), 0) << "line 0 has no match";
    host.key(kKeyEscape);
    open(1);
    EXPECT_EQ(container.List2().ListIndex(), 1) << "Mary Smith";
    container.List2().ListIndex(0);
    EXPECT_EQ(nameOf(1), "");
    EXPECT_TRUE(grid.matchedByHand(1)) << "a match taken back is a choice by hand";
    grid.MatchUp(Tabulon::HandMatchRun::Keep);
    EXPECT_EQ(nameOf(1), "") << "and a run keeping hand matches leaves it";
    open(0);
    container.List2().ListIndex(3);
    EXPECT_EQ(nameOf(0), "Ann Walsh") << "the items after the first are the employees in order";
}

TEST_F(EmployeeListDetailsTest, TheNumbersAreDrawnWholeInTheOpenList) {
    grid.EmployeeListDetails(true);
    open(1);
    const Image picture = paint();
    const HeadlessHost::WindowState list = host.window("List2");
    ASSERT_TRUE(list.visible);
    EXPECT_GT(list.width, 134);
    const Rect row = container.List2().geometry().itemRect(2);  // not selected: black on white
    const Rect inList{list.left + row.left, list.top + row.top, list.left + row.right, list.top + row.bottom};
    const Rect text{inList.left + 2, inList.top, inList.right, inList.bottom};
    EXPECT_TRUE(showsText(picture, "John Byrne  (7654321X)", text, DT_SINGLELINE | DT_NOPREFIX, kWhite, inList));
}

}  // namespace
}  // namespace marlwick::test
