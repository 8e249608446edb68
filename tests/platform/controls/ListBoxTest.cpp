/*
 * Checks a list box's items, selection, scrolling, focus and position without drawing it, and the
 * two lists that a container owns. The fixture attaches a recorder as listener before adding four
 * items, so a test can compare the exact sequence of notifications with what it did. Selecting
 * both notifies and scrolls, while scrolling, clearing and failed calls leave the log alone. The
 * container tests use no recorder and look at the lists' starting state and at how their row
 * height follows the drawing font.
 */
#include "platform/controls/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/container/HeadlessContainer.h"
#include "platform/controls/ListRecorder.h"
#include "platform/gdi/Gdi.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

class ListBoxTest : public ::testing::Test {
protected:
    ListBox list{106, 93};
    test::ListRecorder recorder;
    void SetUp() override {
        list.setListener(&recorder);
        // Two items differ only in case and two are equal, which the text matching tests rely on.
        // Adding items logs nothing, so each test starts with an empty log.
        for (const char* text : {"Works No", "Amount", "works no", "Amount"}) list.AddItem(text);
    }
};

TEST_F(ListBoxTest, ItemsKeepTheirOrderAndData) {
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.NewIndex(), 3);
    EXPECT_EQ(list.List(2), "works no");
    EXPECT_EQ(list.ItemData(1), 0);
    list.ItemData(1, -7);
    EXPECT_EQ(list.ItemData(1), -7);
    // With four items the valid indexes are 0 to 3, so -1 and 4 are the nearest bad ones on each
    // side.
    for (int32_t bad : {-1, 4, INT32_MIN}) {
        EXPECT_THROW(list.ItemData(bad), Fault) << bad;
        EXPECT_THROW(list.ItemData(bad, 1), Fault) << bad;
        EXPECT_THROW(list.List(bad), Fault) << bad;
    }

    list.ListIndex(1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.NewIndex(), -1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 1"})) << "Clear raises nothing";
}

// Index -1 is a valid value meaning no selection, and going to it counts as a change. Anything
// below -1 or past the last item throws and leaves the selection at 2.
TEST_F(ListBoxTest, SelectionRaisesClickOnlyWhenItChanges) {
    list.ListIndex(2);
    list.ListIndex(2);
    EXPECT_THROW(list.ListIndex(4), Fault);
    EXPECT_THROW(list.ListIndex(-2), Fault);
    EXPECT_EQ(list.ListIndex(), 2);
    list.ListIndex(-1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 2", "click -1"}));
}

TEST_F(ListBoxTest, WritingTextSelectsTheFirstExactMatch) {
    list.Text("Amount");
    EXPECT_EQ(list.ListIndex(), 1) << "the first of two equal items";
    list.Text("works no");
    EXPECT_EQ(list.ListIndex(), 2) << "case-sensitive";
    EXPECT_EQ(list.Text(), "works no");
    // None of these three writes adds to the log: the first matches the item already selected, and
    // the other two match nothing, the last because of its trailing space.
    list.Text("works no");
    list.Text("(Ignore)");
    list.Text("Works No ");
    EXPECT_EQ(list.ListIndex(), 2) << "no item with that text: the selection stays";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 1", "click 2"}));
}

TEST_F(ListBoxTest, AHandlerMayRebuildTheListInsideTheClick) {
    bool rebuilt = false;
    recorder.onClick = [&](ListBox& l) {
        // The nested selection below calls this handler again. Without the guard each call would
        // clear, refill and reselect without end.
        if (rebuilt) return;
        rebuilt = true;
        l.Clear();
        l.AddItem("only");
        l.ListIndex(0);  // a nested change notifies too
    };
    list.Text("Amount");
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ListIndex(), 0);
    // The recorder logs before it runs the handler, so the outer click comes first. The final
    // index of 0 shows that the outer call does not put back its own index 1, which no longer
    // exists.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 1", "click 0"}));
}

TEST_F(ListBoxTest, KeyPressAndFocus) {
    // The key is passed by reference and the recorder sets it to 0 after logging it, so the caller
    // sees the changed value.
    int16_t key = 27;
    list.keyPress(key);
    EXPECT_EQ(key, 0) << "the handler's change reaches the list";
    list.focusLost();  // never had the focus
    list.SetFocus();
    EXPECT_TRUE(list.hasFocus());
    list.focusLost();
    list.focusLost();
    EXPECT_FALSE(list.hasFocus());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"key 27", "lost focus"}));
}

TEST_F(ListBoxTest, MovingKeepsTheSize) {
    list.Left(295);
    list.Top(44);
    EXPECT_EQ(list.rect(), (Rect{295, 44, 401, 137}));
    // The right edge would be INT32_MAX - 10 + 106, which does not fit in 32 bits, so the move is
    // refused before any edge changes.
    EXPECT_THROW(list.Left(INT32_MAX - 10), Fault);
    EXPECT_THROW(list.Top(INT32_MAX), Fault);
    EXPECT_EQ(list.rect(), (Rect{295, 44, 401, 137})) << "a failed move changes nothing";
}

// The designed list shows seven rows of the ambient font's 13 pixels.
TEST_F(ListBoxTest, TopIndexFollowsTheSelection) {
    list.Clear();
    for (int i = 0; i < 20; ++i) list.AddItem("Item " + std::to_string(i));
    EXPECT_EQ(list.TopIndex(), 0);
    list.ListIndex(9);
    EXPECT_EQ(list.TopIndex(), 3) << "below the rows: becomes the last shown";
    list.ListIndex(5);
    EXPECT_EQ(list.TopIndex(), 3) << "shown already";
    list.ListIndex(1);
    EXPECT_EQ(list.TopIndex(), 1) << "above the rows: becomes the first shown";
    list.Text("Item 19");
    EXPECT_EQ(list.TopIndex(), 13);
    list.ListIndex(-1);
    EXPECT_EQ(list.TopIndex(), 13) << "nothing selected: stays";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 9", "click 5", "click 1", "click 19", "click -1"}));

    recorder.log.clear();
    list.ListIndex(4);
    list.TopIndex(10);
    EXPECT_EQ(list.TopIndex(), 10) << "the owner may scroll the selection out of view";
    // The index does not change, so no second click is logged, but the list still scrolls back to
    // the item.
    list.ListIndex(4);
    EXPECT_EQ(list.TopIndex(), 4) << "selecting the selected item again shows it";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 4"}));

    list.Clear();
    EXPECT_EQ(list.TopIndex(), 0);
}

TEST_F(ListBoxTest, TopIndexStaysWithinTheItems) {
    for (int i = 0; i < 16; ++i) list.AddItem("more");  // 20 items in all
    // The last page starts at 20 - 7 = 13, so requests are limited to 0 to 13 and do not throw.
    const struct {
        int32_t asked, shown;
    } cases[] = {{40, 13}, {13, 13}, {12, 12}, {-3, 0}, {INT32_MAX, 13}, {INT32_MIN, 0}};
    for (const auto& [asked, shown] : cases) {
        list.TopIndex(asked);
        EXPECT_EQ(list.TopIndex(), shown) << asked;
    }
    list.resize(106, 300);
    EXPECT_EQ(list.TopIndex(), 0) << "every item fits";
    EXPECT_TRUE(recorder.log.empty()) << "scrolling raises nothing";
}

TEST_F(ListBoxTest, TheSelectionStaysInViewWhenTheRowsGrow) {
    for (int i = 0; i < 16; ++i) list.AddItem("more");
    EXPECT_EQ(list.ItemHeight(), ListBox::kDefaultItemHeight);
    list.ListIndex(9);
    EXPECT_EQ(list.TopIndex(), 3);
    // The 91 inner pixels hold three whole rows of 26 with 13 left over. Item 9 must stay among
    // those three, so the top moves from 3 to 9 - 3 + 1 = 7.
    list.ItemHeight(26);  // three rows wholly shown
    EXPECT_EQ(list.geometry().pageRows(), 3);
    EXPECT_EQ(list.TopIndex(), 7);
    EXPECT_THROW(list.ItemHeight(0), Fault);
    EXPECT_EQ(list.ItemHeight(), 26) << "a failed change changes nothing";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"click 9"}));
}

TEST(HeadlessContainerLists, TwoHiddenEmptyListsOfTheirDesignedSizes) {
    HeadlessContainer container(600, 400);
    ListBox& list1 = container.List1();
    ListBox& list2 = container.List2();
    EXPECT_NE(&list1, &list2);
    EXPECT_EQ(list1.rect(), (Rect{0, 0, 106, 93}));
    EXPECT_EQ(list2.rect(), (Rect{0, 0, 134, 93}));
    for (ListBox* list : {&list1, &list2}) {
        EXPECT_FALSE(list->Visible());
        EXPECT_EQ(list->ListCount(), 0);
        EXPECT_EQ(list->ListIndex(), -1);
    }
}

TEST(HeadlessContainerLists, RowsAreAsHighAsTheSurfacesFont) {
    HeadlessContainer container(600, 400);
    // Measures the font selected in the drawing surface's DC on each call, so the result follows
    // setFont.
    const auto fontHeight = [&] {
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(container.drawing().dc(), &tm));
        return tm.tmHeight;
    };
    EXPECT_EQ(container.List1().ItemHeight(), 13) << "the ambient font";
    FontDesc larger = container.drawing().font();
    larger.size = 14;
    ASSERT_TRUE(container.drawing().setFont(larger));
    // If the larger font were also 13 high, the checks below would pass even when the lists
    // ignored the change.
    ASSERT_NE(fontHeight(), 13);
    EXPECT_EQ(container.List1().ItemHeight(), fontHeight());
    EXPECT_EQ(container.List2().ItemHeight(), fontHeight());
}

}  // namespace
}  // namespace marlwick
