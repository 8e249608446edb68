// A list box driven as a person drives it: input posted to the window system
// in the top-level window's pixels and dispatched by the message pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ListBox.h"
#include "platform/controls/ListBoxPainter.h"
#include "platform/controls/ListRecorder.h"
#include "platform/gdi/SystemColors.h"
#include "platform/window/WindowSystem.h"

namespace marlwick {
namespace {

using Log = std::vector<std::string>;

// Codes as keyDown posts them. Escape also serves as a typed character further down, since 27 is
// its character code as well.
constexpr int16_t kEscape = 27;
constexpr int16_t kPageUp = 33;
constexpr int16_t kPageDown = 34;
constexpr int16_t kEnd = 35;
constexpr int16_t kHome = 36;
constexpr int16_t kLeft = 37;
constexpr int16_t kUp = 38;
constexpr int16_t kRight = 39;
constexpr int16_t kDown = 40;
constexpr int16_t kKeyA = 65;

// The designed list: 106 x 93, seven rows of 13 pixels below a one-pixel
// frame, and its bar at x 88 to 105 when the items overflow.
constexpr int32_t kRows = 7;
// The middle pixel of a row counted from the top of the list: the frame's one pixel, the rows
// above, and 6 of the row's 13. Row 0 gives 7 and row 3 gives 46.
constexpr int32_t rowY(int32_t row) { return 1 + 13 * row + 6; }
constexpr int32_t kItemX = 30;

// Holds one list in a top-level window and drives it through the queue. The helpers post an input
// and run the pass at once, so its effects can be checked on the next line. The queue and the
// clock are declared before the window system, which is constructed with the one and reads the
// other.
class ListBoxInput : public ::testing::Test {
protected:
    static constexpr Point kPlace{20, 30};  // the list's corner in the top-level window

    // The time in milliseconds as the window system sees it. It moves only in after(), so the
    // repeat tests do not depend on real time.
    int64_t clock = 0;
    MessageQueue queue;
    WindowSystem windows{queue, [this] { return clock; }};
    Window top{"Host", 400, 300};
    ListBox list{106, 93, "List1"};
    test::ListRecorder recorder;

    // The list is attached and made visible before it takes the focus. Posted keys and wheel turns
    // name no window, so they reach the list through that focus.
    void SetUp() override {
        windows.setTopLevel(top, {200, 150});
        top.Visible(true);
        windows.attach(list, top);
        list.Left(kPlace.x);
        list.Top(kPlace.y);
        list.setListener(&recorder);
        list.Visible(true);
        list.SetFocus();
    }

    // Appends without clearing, and the numbering starts at 0 on each call. With the default
    // prefix the items all begin with I, which the typed-character tests rely on.
    void fill(int32_t count, const std::string& prefix = "Item ") {
        for (int32_t i = 0; i < count; ++i) list.AddItem(prefix + std::to_string(i));
    }

    // Mouse input at a pixel of the list (its centre), keys and the wheel.
    void press(Point p, int16_t button = kLeftButton) {
        windows.postMouseDown(button, 0, at(p.x, kPlace.x), at(p.y, kPlace.y));
        windows.pump();
    }
    // The left button counts as held unless told otherwise, because a move here is usually part of
    // a drag. Passing 0 gives a plain move.
    void moveTo(Point p, int16_t buttons = kLeftButton) {
        windows.postMouseMove(buttons, 0, at(p.x, kPlace.x), at(p.y, kPlace.y));
        windows.pump();
    }
    void release(Point p) {
        windows.postMouseUp(kLeftButton, 0, at(p.x, kPlace.x), at(p.y, kPlace.y));
        windows.pump();
    }
    void click(Point p) {
        press(p);
        release(p);
    }
    // Posts the key going down without the character that would follow from a keyboard, so a
    // letter sent this way does not search the items.
    void keyDown(int16_t code) {
        windows.postKeyDown(code, 0);
        windows.pump();
    }
    void type(int16_t ascii) {
        windows.postKeyPress(ascii);
        windows.pump();
    }
    void wheel(int32_t rotation) {
        windows.postWheel(rotation);
        windows.pump();
    }
    // Lets time pass, then runs the message pass.
    void after(int64_t ms) {
        // The clock has to advance before the pass runs, since a repeat that has not yet come due
        // would not be raised.
        clock += ms;
        windows.pump();
    }

    // Works from the current geometry, so the result is out of date once the list scrolls and the
    // thumb moves. The arrow at the top, 88 to 105 by 1 to 18, gives 96, 9. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    Point centreOf(ListPart part) const {
        const Rect r = list.geometry().barPartRect(part);
        EXPECT_FALSE(r.isEmpty());
        return {r.left + static_cast<int32_t>(r.width64() / 2), r.top + static_cast<int32_t>(r.height64() / 2)};
    }

    // Paints the list into a buffer in memory and returns a copy of the pixels, so the result
    // outlives the device context.
    PixelBuffer render() const {
        auto pixels = std::make_shared<PixelBuffer>(list.Width(), list.Height(), 0);
        const HDC dc = CreateBufferDC(pixels);
        const HFONT font = CreateFontIndirect(ambientFont());
        const HGDIOBJ previous = SelectObject(dc, font);
        paintListBox(dc, list);
        // The old font goes back into the context before the new one is deleted, because GDI does
        // not allow deleting an object that is still selected.
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        return *pixels;
    }

private:
    // Turns a list pixel into a window position at the pixel's centre: x 30 becomes 20 + 30 + 0.5
    // = 50.5. The half keeps the point clear of the boundary between two pixels.
    static float at(int32_t x, int32_t origin) { return static_cast<float>(origin + x) + 0.5F; }
};

// --- Keys -----------------------------------------------------------------------

struct KeyCase {
    const char* what;
    int32_t count;
    int32_t selected;  // before the key, -1 for none
    int32_t topIndex;  // set after the selection, -1 to leave it
    int16_t key;
    int32_t wantSelected;
    int32_t wantTop;
};

// Having no selection counts as position -1. Page Down adds the seven rows of a page, so it goes
// from none to 6, from 0 to 7, and from 15 to the last item, 19. Keys that would leave the list
// stop at its ends, and in an empty list nothing is selected.
TEST_F(ListBoxInput, KeysMoveTheSelectionAndTheRowsFollow) {
    const KeyCase cases[] = {
        {"empty list, Down", 0, -1, -1, kDown, -1, 0},
        {"empty list, End", 0, -1, -1, kEnd, -1, 0},
        {"one item, nothing selected, Down", 1, -1, -1, kDown, 0, 0},
        {"one item, nothing selected, Up", 1, -1, -1, kUp, 0, 0},
        {"one item, nothing selected, Page Down", 1, -1, -1, kPageDown, 0, 0},
        {"one item selected, Down", 1, 0, -1, kDown, 0, 0},
        {"nothing selected, Down, scrolled away", 20, -1, 8, kDown, 0, 0},
        {"nothing selected, Up", 20, -1, -1, kUp, 0, 0},
        {"nothing selected, Page Down", 20, -1, -1, kPageDown, 6, 0},
        {"Down inside the rows", 20, 3, -1, kDown, 4, 0},
        {"Down past the last row", 20, 6, -1, kDown, 7, 1},
        {"Up past the first row", 20, 10, 10, kUp, 9, 9},
        {"Up on the first item", 20, 0, -1, kUp, 0, 0},
        {"Down on the last item", 20, 19, -1, kDown, 19, 13},
        {"Page Down", 20, 0, -1, kPageDown, 7, 1},
        {"Page Down near the end", 20, 15, -1, kPageDown, 19, 13},
        {"Page Down at the end", 20, 19, -1, kPageDown, 19, 13},
        {"Page Up", 20, 19, -1, kPageUp, 12, 12},
        {"Page Up near the start", 20, 3, -1, kPageUp, 0, 0},
        {"Home", 20, 12, -1, kHome, 0, 0},
        {"Home on the first item", 20, 0, -1, kHome, 0, 0},
        {"End", 20, 0, -1, kEnd, 19, 13},
        {"End when every item fits", 7, 0, -1, kEnd, 6, 0},
        {"Page Down when every item fits", 7, 0, -1, kPageDown, 6, 0},
        {"Left as Up", 20, 5, -1, kLeft, 4, 0},
        {"Right as Down", 20, 5, -1, kRight, 6, 0},
        {"a letter's key going down", 20, 5, -1, kKeyA, 5, 0},
        {"Escape going down", 20, 5, -1, kEscape, 5, 0},
    };
    for (const KeyCase& c : cases) {
        list.Clear();
        fill(c.count);
        list.ListIndex(c.selected);
        // Comes after the selection because selecting scrolls as well. In the Page Up case,
        // selecting 19 brings the top index to 13, and moving to 12 then scrolls up by one to 12.
        if (c.topIndex >= 0) list.TopIndex(c.topIndex);
        // Drops whatever the preparation logged, so that the log shows the key's effect alone.
        recorder.log.clear();

        keyDown(c.key);
        EXPECT_EQ(list.ListIndex(), c.wantSelected) << c.what;
        EXPECT_EQ(list.TopIndex(), c.wantTop) << c.what;
        // A click is expected only when the selection changes. Up on the first item leaves the log
        // empty.
        const Log clicks = c.wantSelected == c.selected ? Log{} : Log{"click " + std::to_string(c.wantSelected)};
        EXPECT_EQ(recorder.log, clicks) << c.what;
    }
}

TEST_F(ListBoxInput, EveryStepOfTheSelectionIsAClick) {
    fill(20);
    // From no selection the keys lead to 0, 1, then 1 + 7 = 8, the last item 19, 18 and back to 0.
    for (int16_t key : {kDown, kDown, kPageDown, kEnd, kUp, kHome}) keyDown(key);
    EXPECT_EQ(recorder.log, (Log{"click 0", "click 1", "click 8", "click 19", "click 18", "click 0"}));
}

// --- Typed characters ---------------------------------------------------------

struct TypeCase {
    int32_t selected;
    int16_t typed;
    int32_t wantSelected;
    bool passedOn;  // the owner's key-press notification
};

// The search starts after the selected item, goes round past the end and comes to the selected
// item last. From avocado at 4, an a passes Date and finds amount at 0. From Date at 5, a d goes
// all the way round to Date itself, which uses up the character without a click.
TEST_F(ListBoxInput, ACharacterSelectsTheNextItemBeginningWithIt) {
    for (const char* text : {"amount", "Banana", "Apple", "cherry", "avocado", "Date"}) list.AddItem(text);
    const TypeCase cases[] = {
        {-1, 'a', 0, false},    // from the top when nothing is selected
        {0, 'a', 2, false},     // the next one, ignoring case
        {2, 'A', 4, false},
        {4, 'a', 0, false},     // round past the end
        {0, 'b', 1, false},
        {5, 'd', 5, false},     // the only one is the one selected: used up, no click
        {3, 'C', 3, false},
        {1, 'z', 1, true},      // no item begins with it
        {1, '1', 1, true},
        {1, ' ', 1, true},
        {1, kEscape, 1, true},  // control characters never select
        {1, 13, 1, true},
        {1, 8, 1, true},
    };
    for (const TypeCase& c : cases) {
        list.ListIndex(c.selected);
        recorder.log.clear();
        type(c.typed);
        EXPECT_EQ(list.ListIndex(), c.wantSelected) << c.typed;
        Log want;
        // A character leads to a selection or is passed on to the owner, so no case here expects
        // both entries.
        if (c.wantSelected != c.selected) want.push_back("click " + std::to_string(c.wantSelected));
        if (c.passedOn) want.push_back("key " + std::to_string(c.typed));
        EXPECT_EQ(recorder.log, want) << c.typed;
    }
}

// Calls the list directly instead of posting, because the character is passed by reference and
// only a direct caller can see that it was set to 0.
TEST_F(ListBoxInput, ACharacterThatSelectsIsUsedUp) {
    fill(3);
    int16_t used = 'i';
    list.keyPress(used);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(recorder.log, (Log{"click 0"})) << "the owner hears of the selection, not of the key";
}

// Zed stands at index 15 among 20 items. Showing it as the last of seven rows takes a top index of
// 15 - 7 + 1 = 9.
TEST_F(ListBoxInput, AnItemFoundByItsInitialIsScrolledIntoView) {
    fill(15);
    list.AddItem("Zed");
    fill(4);
    type('z');
    EXPECT_EQ(list.ListIndex(), 15);
    EXPECT_EQ(list.TopIndex(), 9) << "the last row shown";
}

// --- Mouse on the rows --------------------------------------------------------

struct PressCase {
    int32_t y;
    int32_t wantSelected;
};

// With the top index at 5, the item is 5 + (y - 1) / 13 rounded down: y 13 gives 5, y 14 gives 6
// and y 91 gives 11. The cases build on each other, since the two presses on the frame must leave
// the 11 selected just before.
TEST_F(ListBoxInput, APressSelectsTheItemUnderThePointer) {
    fill(20);
    list.TopIndex(5);
    const PressCase cases[] = {
        {1, 5},    // the first row's first pixel
        {13, 5},   // its last
        {14, 6},   // the next row
        {rowY(3), 8},
        {91, 11},  // the last row's last pixel
        {0, 11},   // the frame: nothing new
        {92, 11},
    };
    for (const PressCase& c : cases) {
        click({kItemX, c.y});
        EXPECT_EQ(list.ListIndex(), c.wantSelected) << c.y;
        EXPECT_EQ(list.TopIndex(), 5) << c.y << ": a row shown does not scroll";
    }
    EXPECT_EQ(recorder.log, (Log{"click 5", "click 6", "click 8", "click 11"}))
        << "pressing the item already selected raises nothing";
}

// Row 5 is inside the item area but past the three items. A press there keeps the selection
// instead of clearing it.
TEST_F(ListBoxInput, APressBelowTheLastItemSelectsNothingNew) {
    fill(3);
    list.ListIndex(1);
    recorder.log.clear();
    click({kItemX, rowY(5)});
    EXPECT_EQ(list.ListIndex(), 1);
    list.Clear();
    click({kItemX, rowY(0)});
    EXPECT_EQ(list.ListIndex(), -1) << "an empty list";
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(list.hasFocus());
}

// The right button is only pressed, with no release, because the selection would already be made
// on the press.
TEST_F(ListBoxInput, OnlyTheLeftButtonSelects) {
    fill(5);
    press({kItemX, rowY(2)}, kRightButton);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_TRUE(recorder.log.empty());
}

// Beyond the rows each move takes the selection one item further. With rows 0 to 6 shown, the
// first move to y 95 selects 7 and the second 8, bringing the top index to 2. The move above the
// rows then selects the item before the first one shown, 1.
TEST_F(ListBoxInput, DraggingOverTheItemsMovesTheSelection) {
    fill(20);
    press({kItemX, rowY(1)});
    moveTo({kItemX, rowY(4)});
    moveTo({kItemX + 200, rowY(4)});  // sideways, beyond the list: the same row
    moveTo({kItemX, 95});             // below the rows: one further, and scrolled
    EXPECT_EQ(list.TopIndex(), 1);
    moveTo({kItemX, 95});
    EXPECT_EQ(list.TopIndex(), 2);
    moveTo({kItemX, -3});  // above the rows
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.TopIndex(), 1);
    release({kItemX, -3});
    moveTo({kItemX, rowY(5)}, 0);  // no button held
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(recorder.log, (Log{"click 1", "click 4", "click 7", "click 8", "click 1"}));
}

// The owner's handler runs in the middle of the press. Hiding the list there must end the press
// and give up the mouse capture, or the later move would go on dragging and select item 5.
TEST_F(ListBoxInput, AnOwnerMayHideTheListInsideTheClick) {
    fill(20);
    recorder.onClick = [](ListBox& l) { l.Visible(false); };  // as a drop-down closes on a choice
    press({kItemX, rowY(2)});
    moveTo({kItemX, rowY(5)});
    release({kItemX, rowY(5)});
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(windows.capture(), nullptr);
    EXPECT_EQ(recorder.log, (Log{"click 2", "lost focus"}));
}

// --- Mouse on the list's own scroll bar ----------------------------------------

TEST_F(ListBoxInput, ArrowsStepByAnItemAndTheTrackByAPage) {
    fill(20);
    list.ListIndex(0);
    recorder.log.clear();
    // The steps run on from each other. Page Down goes from 0 to 7 and then stops at 13 instead of
    // 14, and Page Up goes from 13 to 6.
    const struct {
        ListPart part;
        int32_t wantTop;
    } steps[] = {
        {ListPart::LineDown, 1}, {ListPart::LineUp, 0},   {ListPart::LineUp, 0},  // at the top
        {ListPart::PageDown, 7}, {ListPart::PageDown, 13}, {ListPart::LineDown, 13},  // at the bottom
        {ListPart::PageUp, 6},
    };
    for (const auto& s : steps) {
        // The centre is worked out anew for each step, since the track on either side of the thumb
        // changes as the list scrolls.
        click(centreOf(s.part));
        EXPECT_EQ(list.TopIndex(), s.wantTop) << static_cast<int>(s.part);
    }
    EXPECT_EQ(list.ListIndex(), 0) << "scrolling leaves the selection";
    EXPECT_TRUE(recorder.log.empty());
}

// Two quick presses come as a press and a double click: on the list's bar
// each one scrolls, as on a scroll bar; on an item the second stays a double
// click and selects nothing more.
TEST_F(ListBoxInput, ADoubleClickOnTheBarScrollsTwiceAndOnAnItemOnce) {
    fill(100);
    // The second press arrives as a click and a double click with no mouse-down of its own,
    // followed by a release. A list that listened for mouse-downs only would miss it.
    const auto doubleClick = [&](Point p) {
        click(p);
        windows.postClick();
        windows.postDblClick();
        windows.pump();
        release(p);
    };
    doubleClick(centreOf(ListPart::LineDown));
    EXPECT_EQ(list.TopIndex(), 2);
    doubleClick(centreOf(ListPart::PageDown));
    // The two arrow steps left the top index at 2, and two pages of seven bring it to 16.
    EXPECT_EQ(list.TopIndex(), 16) << "two pages";
    // The press that came as a double click could start a repeat too, so its release has to stop
    // it. Waiting a second would show any repeat left running.
    after(1000);
    EXPECT_EQ(list.TopIndex(), 16) << "nothing repeats after the release";

    list.TopIndex(0);
    recorder.log.clear();
    // y 20 falls in row 1, since (20 - 1) / 13 rounds down to 1.
    doubleClick({10, 20});
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(recorder.log.size(), 1u) << "one selection, one click";
}

// The pointer keeps its distance from the thumb's edge throughout the drag, so taking the thumb by
// its middle must not make it jump.
TEST_F(ListBoxInput, DraggingTheThumbScrollsAsItMoves) {
    fill(20);
    const Point grab = centreOf(ListPart::Thumb);
    press(grab);
    EXPECT_EQ(list.TopIndex(), 0) << "taking the thumb moves nothing";
    int32_t previous = 0;
    for (int32_t dy = 2; dy <= 38; dy += 4) {
        moveTo({grab.x, grab.y + dy});
        // Not strictly greater, because a small move may end at the same top index.
        EXPECT_GE(list.TopIndex(), previous) << dy;
        EXPECT_TRUE(list.geometry().barPartRect(ListPart::Thumb).contains({grab.x, grab.y + dy}))
            << dy << ": the thumb stays under the pointer";
        previous = list.TopIndex();
    }
    // Movement far to the side does not break off the drag; the vertical position alone decides,
    // limited to the ends of the track.
    moveTo({grab.x + 300, grab.y + 500});
    EXPECT_EQ(list.TopIndex(), 13) << "dragged past the end";
    moveTo({grab.x, grab.y - 500});
    EXPECT_EQ(list.TopIndex(), 0);
    moveTo({grab.x, grab.y + 10});
    release({grab.x, grab.y + 10});
    const int32_t dropped = list.TopIndex();
    EXPECT_GT(dropped, 0);
    // Reports no button held, as a move after the release does, so it must not go on dragging.
    moveTo({grab.x, grab.y + 30}, 0);
    EXPECT_EQ(list.TopIndex(), dropped) << "released";
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_TRUE(recorder.log.empty());
}

// With more top indices than pixels of travel, several share a thumb place.
TEST_F(ListBoxInput, ALongListScrollsOnlyWhenTheThumbMoves) {
    fill(1000);
    list.TopIndex(500);
    const Point grab = centreOf(ListPart::Thumb);
    const int32_t taken = list.geometry().barPartRect(ListPart::Thumb).top;
    press(grab);
    // Top indices go up to 993 on a track of 57 pixels, so many share this thumb place. Working
    // the index out again from an unmoved thumb could replace 500 with another of them.
    moveTo({grab.x - 5, grab.y});
    EXPECT_EQ(list.TopIndex(), 500) << "moved sideways only";
    moveTo({grab.x, grab.y + 1});
    EXPECT_GT(list.TopIndex(), 500);
    EXPECT_EQ(list.geometry().barPartRect(ListPart::Thumb).top, taken + 1);
    // Compares the thumb's place and not the top index, because this pixel stands for many indices
    // and need not give 500 again.
    moveTo(grab);
    EXPECT_EQ(list.geometry().barPartRect(ListPart::Thumb).top, taken) << "back where it was taken";
}

// The press scrolls once immediately, the first repeat waits for the longer delay, and later ones
// follow at the interval.
TEST_F(ListBoxInput, HoldingAnArrowRepeatsUntilReleased) {
    fill(20);
    const Point down = centreOf(ListPart::LineDown);
    press(down);
    EXPECT_EQ(list.TopIndex(), 1);
    // One millisecond short of the delay nothing may happen, and the single millisecond after it
    // brings the repeat. Together they fix the exact moment.
    after(ListBox::kRepeatDelayMs - 1);
    EXPECT_EQ(list.TopIndex(), 1);
    after(1);
    EXPECT_EQ(list.TopIndex(), 2);
    after(ListBox::kRepeatIntervalMs);
    EXPECT_EQ(list.TopIndex(), 3);
    // Leaving the arrow pauses the repeat without ending the press, so coming back resumes it with
    // no new press.
    moveTo({down.x - 40, down.y});  // off the arrow: it waits
    after(ListBox::kRepeatIntervalMs);
    EXPECT_EQ(list.TopIndex(), 3);
    moveTo(down);
    after(ListBox::kRepeatIntervalMs);
    EXPECT_EQ(list.TopIndex(), 4);
    release(down);
    after(1000);
    EXPECT_EQ(list.TopIndex(), 4);
}

// The press is on the track below the thumb. Each repeat scrolls a page until the thumb lies under
// the pointer, and there it must stop short of the last top index.
TEST_F(ListBoxInput, HoldingTheTrackStopsWhereTheThumbReachesThePointer) {
    fill(100);
    const Point held{96, 60};
    press(held);
    EXPECT_EQ(list.TopIndex(), kRows);
    // 40 waits are far more than the 14 pages it would take to reach the end, so a repeat that
    // failed to stop would get there.
    for (int i = 0; i < 40; ++i) after(ListBox::kRepeatDelayMs);
    EXPECT_TRUE(list.geometry().barPartRect(ListPart::Thumb).contains(held));
    EXPECT_LT(list.TopIndex(), list.geometry().maxTopIndex());
}

// No release arrives when the focus goes elsewhere, so losing it has to stop the repeat. The one
// step made by the press stays.
TEST_F(ListBoxInput, LosingTheFocusEndsAPress) {
    fill(20);
    press(centreOf(ListPart::LineDown));
    windows.postFocusAway();
    windows.pump();
    after(1000);
    EXPECT_EQ(list.TopIndex(), 1);
    EXPECT_EQ(recorder.log, (Log{"lost focus"}));
}

// --- The wheel ------------------------------------------------------------------

TEST_F(ListBoxInput, TheWheelScrollsThreeRowsANotchAndStopsAtBothEnds) {
    fill(20);
    list.ListIndex(2);
    recorder.log.clear();
    // A notch is 120 and moves three rows, so a row takes 40, and a negative rotation scrolls
    // down. The first -20 is half a row and moves nothing; the second completes the row and brings
    // the top index from 1 to 2.
    const struct {
        int32_t rotation;
        int32_t wantTop;
    } turns[] = {
        {-120, 3},     {-240, 9},  {-600, 13},  // the bottom
        {-120, 13},    {120, 10},  {1200, 0},   // the top
        {120, 0},                                 // already at the top
        {-40, 1},      {-20, 1},   {-20, 2},    // a row for every 40, parts of one kept
    };
    for (const auto& t : turns) {
        wheel(t.rotation);
        EXPECT_EQ(list.TopIndex(), t.wantTop) << t.rotation;
    }
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_TRUE(recorder.log.empty());

    list.Clear();
    fill(kRows);
    wheel(-120);
    EXPECT_EQ(list.TopIndex(), 0) << "every item fits";
}

// --- What the person sees -------------------------------------------------------

TEST_F(ListBoxInput, TheRowsAndThumbShowWhereInputLeftThem) {
    // The system colour is converted to the form the pixel buffer stores, so that the two can be
    // compared directly.
    const uint32_t highlight = colorToPixel(GetSysColor(COLOR_HIGHLIGHT));
    // Paints afresh on each call and samples one pixel in the middle of each row. x 80 is within
    // the item area, which ends at 88 when the bar shows.
    const auto highlightedRows = [&] {
        const PixelBuffer pixels = render();
        std::vector<int32_t> rows;
        for (int32_t row = 0; row < kRows; ++row)
            if (pixels.pixel(80, rowY(row)) == highlight) rows.push_back(row);
        return rows;
    };
    fill(20);
    // End selects item 19 and scrolls to 13, which puts the highlight in the last of the seven
    // rows.
    keyDown(kEnd);
    EXPECT_EQ(highlightedRows(), (std::vector<int32_t>{kRows - 1}));
    const Rect thumb = list.geometry().barPartRect(ListPart::Thumb);
    EXPECT_EQ(thumb.bottom, list.geometry().barPartRect(ListPart::LineDown).top) << "at the end of the track";

    // 1200 is ten notches or thirty rows, more than enough to reach the top. Item 19 stays
    // selected but is not among the rows painted.
    wheel(1200);
    EXPECT_TRUE(highlightedRows().empty()) << "the selection scrolled out of view";
    click({kItemX, rowY(2)});
    EXPECT_EQ(highlightedRows(), (std::vector<int32_t>{2}));
}

}  // namespace
}  // namespace marlwick
