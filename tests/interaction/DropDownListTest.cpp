// The field list and the employee list as a person uses them: opened by a
// press on a mapping box or an employee cell, with the current value
// selected and the focus in them; closed by a choice, Escape, a press in the
// data area or the focus going elsewhere. Choices here go through the list's
// selection, which raises the same notification a press on an item does.
#include <gtest/gtest.h>

#include <string>

#include "state/GridState.h"
#include "support/FaultWatch.h"
#include "support/PaintFixture.h"
#include "support/Readback.h"

namespace marlwick::test {
namespace {

const char* const kFields = "Works No,Employee Name,PPS No,Gross,Net";
const char* const kEmployees =
    "G1\tMary Smith\tW7\t1234567T\r\nG2\tJohn Byrne\tW9\t7654321X\r\nG3\tAnn Walsh\tW3\t1111111A";

class DropDownListTest : public PaintFixture {
protected:
    DropDownListTest() {
        grid.SetMapList(kFields);
        grid.SetEmpList(kEmployees);
    }
    ListBox& list1() { return container.List1(); }
    ListBox& list2() { return container.List2(); }
    void choose(ListBox& list, std::string_view text) {
        for (int32_t i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text) return list.ListIndex(i);
        ADD_FAILURE() << "no item " << text;
    }
    void expectShown(std::string_view name, int32_t left, int32_t top, int32_t width) {
        const HeadlessHost::WindowState w = host.window(name);
        EXPECT_TRUE(w.visible) << name;
        EXPECT_EQ(w.left, left) << name;
        EXPECT_EQ(w.top, top) << name;
        EXPECT_EQ(w.width, width) << name;
        EXPECT_EQ(w.height, 93) << name;
        EXPECT_EQ(host.focusedWindow(), name);
    }
};

// x 300 in the mapping strip lies in the second shown column, whose header
// cell starts at x 295; the list hangs from the strip's bottom, y 44.
TEST_F(DropDownListTest, TheFieldListOpensUnderTheColumnPressed) {
    load(numberedLines(40, 8));
    host.press(300, 30);
    EXPECT_EQ(g.m_iMapListCol, 1);
    EXPECT_EQ(g.m_bMapListOpen, kTrue);
    expectShown("List1", 295, 44, 106);

    host.press(300, 130);  // on the open list below its last item, not the grid beneath
    EXPECT_TRUE(host.window("List1").visible);
    host.press(500, 300);  // the data area closes it
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(g.m_iMapListCol, -1);

    container.HScroll1().Value(3);
    host.press(300, 30);
    EXPECT_EQ(g.m_iMapListCol, 4) << "scrolled three columns";
    expectShown("List1", 295, 44, 106);
}

TEST_F(DropDownListTest, TheEmployeeListCoversThePressedLine) {
    load(numberedLines(40, 3));
    container.VScroll1().Value(1);
    host.press(60, 100);
    EXPECT_EQ(g.m_iEmpListRow, 3);
    expectShown("List2", 49, 92, 134);
}

TEST_F(DropDownListTest, AChoiceStoresTheMappingAndAKeyFieldMatchesAgain) {
    load("W9\tx\r\nW3\ty\r\nW7\tz\r\n");
    grid.SetAllFieldMappings("Works No\t(Ignore)");
    grid.MatchWith(eWorksNo);
    ASSERT_EQ(textOf(grid.GetEmployeeDataForLine(0, EmpName)), "John Byrne");

    host.press(200, 30);  // column 0, mapped to "Works No"
    EXPECT_EQ(list1().Text(), "Works No") << "opens with the column's mapping selected";
    const int before = paints();
    choose(list1(), "Gross");
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0)), "Gross");
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(g.m_iMapListCol, -1);
    EXPECT_EQ(paints(), before) << "only the header band is redrawn";
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(0, EmpName)), "John Byrne") << "no key field: no matching";
    EXPECT_TRUE(showsText(host.snapshot(), "Gross", Rect{192, 28, 282, 44}, DT_WORD_ELLIPSIS | DT_CENTER, kWhite,
                          Rect{193, 29, 281, 43}));

    grid.SetAllFieldMappings("(Ignore)\tWorks No");  // now the key is column 1, whose cells match nobody
    grid.MatchWith(eWorksNo);
    host.press(200, 30);
    choose(list1(), "Works No");
    EXPECT_EQ(paints(), before + 3) << "two repaints by the host's calls, one by the matching";
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0)), "Works No");
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(1, EmpName)), "Ann Walsh") << "matched again by the first column";
}

// The way a person chooses: a press on an item, or a key that moves the
// selection; either is the list's click and so a choice.
TEST_F(DropDownListTest, APersonChoosesWithTheMouseOrTheKeys) {
    load(numberedLines(3, 2));
    host.press(200, 30);
    ASSERT_TRUE(host.window("List1").visible);
    const Rect item = list1().geometry().itemRect(3);  // "Gross"
    host.press(static_cast<float>(list1().Left() + item.left + 5), static_cast<float>(list1().Top() + item.top + 3));
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0)), "Gross");
    EXPECT_FALSE(host.window("List1").visible);

    host.press(300, 30);  // column 1, "(Ignore)": not among the items, nothing selected
    host.key(40);         // Down selects the item after the one left selected
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(1)), "Net");

    host.press(60, 50);
    host.key('J');  // a typed letter selects the next item beginning with it
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(0, EmpName)), "John Byrne");
}

TEST_F(DropDownListTest, OpeningSelectsTheMappingWithoutTakingItAsAChoice) {
    load(numberedLines(3, 2));
    grid.SetAllFieldMappings("Gross\tNet");
    choose(list1(), "Net");  // the list's selection is elsewhere: opening must move it
    host.press(200, 30);
    EXPECT_EQ(list1().Text(), "Gross");
    EXPECT_TRUE(host.window("List1").visible) << "the click raised while opening is ignored";
    EXPECT_EQ(grid.GetAllFieldMappings(), "Gross\tNet");
}

TEST_F(DropDownListTest, AnEmployeeChoiceMatchesTheLineByHand) {
    load(numberedLines(5, 3));
    host.press(60, 46 + 2 * 23 + 5);  // line 2
    EXPECT_EQ(g.m_iEmpListRow, 2);
    const int before = paints();
    choose(list2(), "Ann Walsh");  // item data 2
    EXPECT_EQ(g.m_iEmpMatch[2], 3);
    EXPECT_EQ(textOf(grid.GetEmployeeDataForLine(2, EMPGUID)), "G3");
    EXPECT_FALSE(host.window("List2").visible);
    EXPECT_EQ(paints(), before) << "only the employee column is redrawn";
    EXPECT_TRUE(showsText(host.snapshot(), "Ann Walsh", Rect{51, 93, 155, 115}, DT_WORD_ELLIPSIS, kBack,
                          Rect{50, 93, 155, 114}));

    host.press(60, 46 + 2 * 23 + 5);
    EXPECT_EQ(list2().Text(), "Ann Walsh") << "opens on the line's employee";
}

TEST_F(DropDownListTest, EscapeHidesWithoutStoringThenADataPressChangesNothing) {
    load(numberedLines(5, 3));
    host.press(200, 30);
    host.key(27);
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(host.focusedWindow(), "Tabulon") << "the focus goes back to the surface";
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0)), "(Ignore)");
    host.press(500, 300);
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0)), "(Ignore)");
}

TEST_F(DropDownListTest, OpeningOneListClosesTheOther) {
    load(numberedLines(5, 3));
    host.press(60, 50);
    ASSERT_TRUE(host.window("List2").visible);
    host.press(200, 30);
    EXPECT_FALSE(host.window("List2").visible);
    EXPECT_EQ(g.m_iEmpListRow, -1);
    EXPECT_EQ(g.m_bEmpListOpen, kFalse);
    expectShown("List1", 190, 44, 106);
}

TEST_F(DropDownListTest, ThePressThatClosesAListStillFlipsACheckBox) {
    load(numberedLines(5, 3));
    host.press(200, 30);
    host.press(175, 50);
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(g.m_iMapListCol, -1);
    EXPECT_FALSE(grid.GetChecked(0));
}

TEST_F(DropDownListTest, TheFocusLeavingTheControlClosesTheList) {
    load(numberedLines(5, 3));
    host.press(60, 50);
    host.focusAway();
    EXPECT_FALSE(host.window("List2").visible);
    EXPECT_EQ(g.m_bEmpListOpen, kFalse);
    EXPECT_EQ(host.focusedWindow(), "");
}

// Beyond the file: a column without a mapping entry, a line that does not
// exist. The list opens, a choice stores nothing, and the list closes.
TEST_F(DropDownListTest, ListsOpenedBeyondTheFileStoreNothing) {
    // The column has no mapping to select or store, the line no match.
    const ExpectFaults noColumn{"no mapping for that column"};
    const ExpectFaults noLine{"no such line"};
    load(numberedLines(3, 2));
    host.press(400, 30);  // column 2 of 2
    EXPECT_EQ(g.m_iMapListCol, 2);
    choose(list1(), "Gross");
    EXPECT_FALSE(host.window("List1").visible);
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\t(Ignore)");

    host.press(60, 46 + 5 * 23 + 5);  // line 5 of 3
    EXPECT_EQ(g.m_iEmpListRow, 5);
    choose(list2(), "Mary Smith");
    EXPECT_FALSE(host.window("List2").visible);
    for (int32_t line = 0; line <= 2; ++line) EXPECT_EQ(g.m_iEmpMatch[line], 0);
}

}  // namespace
}  // namespace marlwick::test
