// Lines matched by hand in the employee list: the control knows them until a
// load or a run that replaces them, and a run told to keep them matches only
// the other lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

using Run = Tabulon::HandMatchRun;

class HandMatchesTest : public PaintFixture {
protected:
    HandMatchesTest() {
        grid.SetMapList("Works No,Gross");
        grid.SetEmpList("G1\tMary Smith\tW7\t1234567T\r\nG2\tJohn Byrne\tW9\t7654321X\r\nG3\tAnn Walsh\tW3\t1111111A");
        load("W9\tx\r\nW7\ty\r\nW3\tz\r\n");
        grid.SetAllFieldMappings("Works No\tGross");
    }
    // Opens the line's employee list with a press and picks the item by the
    // keys, which store it whatever the list had selected.
    void pick(int32_t line, int32_t item) {
        grid.KeyboardNavigation(true);
        host.press(60, static_cast<float>(50 + 23 * line));
        ASSERT_TRUE(host.window("List2").visible);
        host.key(kKeyHome);
        for (int32_t i = 0; i < item; ++i) host.key(kKeyDown);
        host.key(kKeyReturn);
        grid.KeyboardNavigation(false);
    }
    std::string nameOf(int32_t line) const { return std::string(grid.employeeForLine(line)[EmpName]); }
};

TEST_F(HandMatchesTest, ARunKeepsOrReplacesThem) {
    struct Case {
        const char* what;
        std::function<void(Tabulon&)> run;  // with the key unset until then, or set to works numbers
        bool keyFirst;
        bool kept;
    };
    const Case cases[] = {
        {"MatchWith", [](Tabulon& t) { t.MatchWith(eWorksNo); }, false, false},
        {"MatchWith keeping", [](Tabulon& t) { t.MatchWith(eWorksNo, Run::Keep); }, false, true},
        {"MatchWith replacing", [](Tabulon& t) { t.MatchWith(eWorksNo, Run::Replace); }, false, false},
        {"MatchUp", [](Tabulon& t) { t.MatchUp(); }, true, false},
        {"MatchUp keeping", [](Tabulon& t) { t.MatchUp(Run::Keep); }, true, true},
        {"MatchUp replacing", [](Tabulon& t) { t.MatchUp(Run::Replace); }, true, false},
    };
    for (const Case& c : cases) {
        load("W9\tx\r\nW7\ty\r\nW3\tz\r\n");
        grid.SetAllFieldMappings("(Ignore)\tGross");  // no key column: the first run matches nothing
        grid.MatchWith(eNoMatch);
        if (c.keyFirst) grid.MatchWith(eWorksNo);
        grid.SetAllFieldMappings("Works No\tGross");
        ASSERT_EQ(grid.handMatchCount(), 0) << c.what;
        pick(1, 2);  // Ann Walsh, where the works number says Mary Smith
        ASSERT_EQ(nameOf(1), "Ann Walsh") << c.what;
        ASSERT_TRUE(grid.matchedByHand(1)) << c.what;
        ASSERT_EQ(grid.handMatchCount(), 1) << c.what;

        c.run(grid);
        EXPECT_EQ(nameOf(0), "John Byrne") << c.what << ": the other lines are matched";
        EXPECT_EQ(nameOf(2), "Ann Walsh") << c.what;
        EXPECT_EQ(nameOf(1), c.kept ? "Ann Walsh" : "Mary Smith") << c.what;
        EXPECT_EQ(grid.matchedByHand(1), c.kept) << c.what;
        EXPECT_EQ(grid.handMatchCount(), c.kept ? 1 : 0) << c.what;
        EXPECT_FALSE(grid.matchedByHand(0)) << c.what;
    }
}

TEST_F(HandMatchesTest, ALoadForgetsThemAndAPickIsAnnouncedAsByHand) {
    GridChanges heard;
    host.setChangeListener([&](const GridChanges& c) { heard.add(c); });
    pick(0, 0);
    pick(2, 0);
    EXPECT_TRUE(heard.matchedByHand);
    EXPECT_EQ(grid.handMatchCount(), 2);
    EXPECT_TRUE(grid.matchedByHand(2));
    EXPECT_FALSE(grid.matchedByHand(1));
    EXPECT_FALSE(grid.matchedByHand(-1));
    EXPECT_FALSE(grid.matchedByHand(3));
    load("W9\tx\r\nW7\ty\r\nW3\tz\r\n");
    EXPECT_EQ(grid.handMatchCount(), 0);
    EXPECT_FALSE(grid.matchedByHand(0));
}

TEST_F(HandMatchesTest, ARunWithoutAKeyColumnLeavesThem) {
    pick(1, 2);
    grid.SetAllFieldMappings("(Ignore)\tGross");
    grid.MatchWith(eWorksNo);
    EXPECT_TRUE(grid.matchedByHand(1)) << "no line was decided again";
}

}  // namespace
}  // namespace marlwick::test
