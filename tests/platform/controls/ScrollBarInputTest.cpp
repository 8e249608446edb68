// A scroll bar worked as a person works it: pressed, held, dragged and
// released through a window system whose clock the test turns, so the repeat
// timers run without waiting.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/controls/ScrollBar.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

namespace marlwick {
namespace {

class ScrollBarInput : public ::testing::Test {
protected:
    ScrollBarInput() {
        system.setTopLevel(top, {0, 0});
        top.Visible(true);
        system.attach(other, top);
        other.Left(300);
        other.Top(300);
        other.Visible(true);
        // 200 long: arrows 0..18 and 182..200, the track between.
        system.attach(vbar, top);
        vbar.Left(100);
        vbar.Top(20);
        vbar.Height(200);
        vbar.Visible(true);
        vbar.Max(100);
        vbar.onChange = [this] { ++changes; };
        system.setFocus(&other);
    }

    // A point `along` the bar and `across` it in the bar's own pixels, in the
    // top-level window's client pixels (the middle of the pixel).
    static float xOf(const ScrollBar& bar, int32_t along, int32_t across) {
        const int32_t local = bar.orientation() == ScrollOrientation::Vertical ? across : along;
        return static_cast<float>(bar.Left() + local) + 0.5f;
    }
    static float yOf(const ScrollBar& bar, int32_t along, int32_t across) {
        const int32_t local = bar.orientation() == ScrollOrientation::Vertical ? along : across;
        return static_cast<float>(bar.Top() + local) + 0.5f;
    }
    void press(int32_t along, int32_t across = 9, int16_t button = kLeftButton) {
        system.postMouseDown(button, 0, xOf(*bar, along, across), yOf(*bar, along, across));
        system.pump();
    }
    void moveTo(int32_t along, int32_t across = 9) {
        system.postMouseMove(kLeftButton, 0, xOf(*bar, along, across), yOf(*bar, along, across));
        system.pump();
    }
    void release(int32_t along, int32_t across = 9, int16_t button = kLeftButton) {
        system.postMouseUp(button, 0, xOf(*bar, along, across), yOf(*bar, along, across));
        system.pump();
    }
    // Turns the clock and runs the message pass, which runs the timers due.
    void advance(int64_t ms) {
        clock += ms;
        system.pump();
    }
    void key(int16_t code) {
        system.postKeyDown(code, 0);
        system.pump();
    }
    int32_t thumbTop() const { return bar->partRect(ScrollPart::Thumb).top; }

    int64_t clock = 0;
    MessageQueue queue;
    WindowSystem system{queue, [this] { return clock; }};
    Window top{"Top", 400, 400};
    Window other{"Other", 50, 50};
    ScrollBar vbar{ScrollOrientation::Vertical, "Bar"};
    ScrollBar* bar = &vbar;  // the bar the helpers work
    int changes = 0;
};

TEST_F(ScrollBarInput, AnArrowStepsAtOnceThenRepeatsWhileHeldOverIt) {
    vbar.Value(50);
    changes = 0;
    press(5);
    EXPECT_EQ(vbar.Value(), 49) << "at once";
    EXPECT_EQ(system.focus(), &vbar) << "a press gives the bar the focus";
    EXPECT_EQ(vbar.heldPart(), ScrollPart::DecrementButton);

    advance(399);
    EXPECT_EQ(vbar.Value(), 49);
    advance(1);
    EXPECT_EQ(vbar.Value(), 48) << "the first repeat after 400 ms";
    advance(49);
    EXPECT_EQ(vbar.Value(), 48);
    advance(1);
    EXPECT_EQ(vbar.Value(), 47) << "then every 50 ms";
    advance(50);
    EXPECT_EQ(vbar.Value(), 46);

    // Off the arrow (even onto the track) the repeat pauses; back on, it goes on.
    moveTo(60);
    EXPECT_EQ(vbar.heldPart(), ScrollPart::None);
    for (int i = 0; i < 4; ++i) advance(50);
    EXPECT_EQ(vbar.Value(), 46);
    moveTo(10, 3);
    advance(50);
    EXPECT_EQ(vbar.Value(), 45);

    release(10, 3);
    EXPECT_EQ(vbar.heldPart(), ScrollPart::None);
    for (int i = 0; i < 20; ++i) advance(50);
    EXPECT_EQ(vbar.Value(), 45) << "a release stops the repeat";
    EXPECT_EQ(changes, 5) << "one notification a step";

    press(190);
    release(190);
    EXPECT_EQ(vbar.Value(), 46) << "the other arrow steps the other way";
}

TEST_F(ScrollBarInput, ArrowsStopAtBothEndsOfTheRange) {
    vbar.SmallChange(3);
    vbar.Value(96);
    changes = 0;
    press(190);
    EXPECT_EQ(vbar.Value(), 99);
    advance(400);
    EXPECT_EQ(vbar.Value(), 100) << "kept inside the range";
    advance(50);
    EXPECT_EQ(vbar.Value(), 100);
    release(190);
    EXPECT_EQ(changes, 2) << "no notification where the value stays";

    vbar.Value(2);
    press(5);
    EXPECT_EQ(vbar.Value(), 0);
    advance(400);
    EXPECT_EQ(vbar.Value(), 0);
    release(5);
}

TEST_F(ScrollBarInput, OnlyTheLeftButtonWorksTheBar) {
    vbar.Value(50);
    changes = 0;
    press(5, 9, kRightButton);
    advance(400);
    release(5, 9, kRightButton);
    EXPECT_EQ(vbar.Value(), 50);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(system.focus(), &vbar) << "any press gives the focus";
}

TEST_F(ScrollBarInput, TheTrackPagesTowardThePointerAndStopsWhereTheThumbReachesIt) {
    vbar.LargeChange(10);
    changes = 0;
    press(150);
    EXPECT_EQ(vbar.Value(), 10) << "a page at once";
    EXPECT_EQ(vbar.heldPart(), ScrollPart::TrackAfter);
    advance(400);
    for (int i = 0; i < 30; ++i) advance(50);
    // A thumb 18 long with 146 free pixels for a range of 100: value 80 puts
    // it on 134..152, under the pointer.
    EXPECT_EQ(vbar.Value(), 80);
    EXPECT_TRUE(vbar.partRect(ScrollPart::Thumb).contains({9, 150}));
    EXPECT_EQ(changes, 8);
    release(150);

    // Pressed before the thumb, the pages go back; value 10 puts it on 32..50.
    press(40);
    EXPECT_EQ(vbar.Value(), 70);
    advance(400);
    for (int i = 0; i < 30; ++i) advance(50);
    EXPECT_EQ(vbar.Value(), 10);
    EXPECT_TRUE(vbar.partRect(ScrollPart::Thumb).contains({9, 40}));
    release(40);

    // A page past the range's end stops at the end.
    vbar.LargeChange(30);
    vbar.Value(20);
    press(30);
    EXPECT_EQ(vbar.Value(), 0);
    release(30);
}

// Two quick presses come as a press and a double click; a bar steps on each,
// as a person clicking an arrow or the track quickly expects.
TEST_F(ScrollBarInput, ADoubleClickOnAnArrowOrTheTrackStepsTwice) {
    vbar.LargeChange(10);
    vbar.Value(50);
    const struct {
        int32_t along;
        int32_t value;
    } cases[] = {{190, 52}, {5, 50}, {150, 70}, {30, 50}};
    for (const auto& c : cases) {
        press(c.along);
        release(c.along);
        system.postClick();
        system.postDblClick();
        system.pump();
        release(c.along);
        EXPECT_EQ(vbar.Value(), c.value) << "at " << c.along;
        EXPECT_EQ(vbar.heldPart(), ScrollPart::None) << "the second release ends the press";
        for (int i = 0; i < 20; ++i) advance(50);
        EXPECT_EQ(vbar.Value(), c.value) << "nothing repeats after it";
    }
}

TEST_F(ScrollBarInput, TheThumbFollowsADragOutsideTheBarAndSetsTheValueOnRelease) {
    changes = 0;
    ASSERT_EQ(vbar.partRect(ScrollPart::Thumb), (Rect{0, 18, 18, 36}));
    press(27);
    EXPECT_EQ(system.capture(), &vbar);
    EXPECT_EQ(vbar.heldPart(), ScrollPart::Thumb);

    // Far below and to the side of the bar, outside the top-level window too.
    moveTo(500, 250);
    EXPECT_EQ(vbar.partRect(ScrollPart::Thumb), (Rect{0, 164, 18, 182})) << "at the track's end";
    EXPECT_EQ(vbar.Value(), 0) << "no change during the drag";
    moveTo(-300, -80);
    EXPECT_EQ(thumbTop(), 18) << "at the track's start";
    moveTo(100, 40);
    EXPECT_EQ(thumbTop(), 91) << "the grab point stays under the pointer";
    EXPECT_EQ(vbar.partAt({9, 95}), ScrollPart::Thumb) << "the dragged thumb is hit where it is drawn";
    EXPECT_EQ(changes, 0);

    release(100, 40);
    EXPECT_EQ(vbar.Value(), 50) << "73 of 146 free pixels";
    EXPECT_EQ(changes, 1) << "one notification, on release";
    EXPECT_EQ(thumbTop(), 91);
    EXPECT_EQ(vbar.heldPart(), ScrollPart::None);

    press(100);
    release(300);
    EXPECT_EQ(vbar.Value(), 100) << "released past the end: the end";
}

TEST_F(ScrollBarInput, AThumbReleasedWhereItWasPressedKeepsTheValue) {
    vbar.Max(100000);
    vbar.Value(12345);  // between the values two pixels stand for
    changes = 0;
    const int32_t grab = thumbTop() + 3;
    press(grab);
    moveTo(grab + 40);
    moveTo(grab - 40);
    release(grab);
    EXPECT_EQ(vbar.Value(), 12345);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBarInput, AHundredThousandLinesAreReachedByKeysArrowsAndThumb) {
    vbar.Max(100000);
    vbar.LargeChange(30);
    press(thumbTop() + 2);
    release(500);
    EXPECT_EQ(vbar.Value(), 100000) << "the thumb dragged to the end";
    press(5);
    release(5);
    EXPECT_EQ(vbar.Value(), 99999);
    key(35);
    EXPECT_EQ(vbar.Value(), 100000);
    key(33);
    EXPECT_EQ(vbar.Value(), 99970);
    press(thumbTop() + 2);
    release(-500);
    EXPECT_EQ(vbar.Value(), 0);
}

TEST_F(ScrollBarInput, TheWhole32BitRangeOnAHorizontalBar) {
    ScrollBar hbar{ScrollOrientation::Horizontal, "Wide"};
    system.attach(hbar, top);
    hbar.Left(10);
    hbar.Top(300);
    hbar.Width(300);  // track 18..282
    hbar.Visible(true);
    hbar.Max(INT32_MAX);
    hbar.Min(INT32_MIN);
    hbar.LargeChange(INT32_MAX);
    hbar.SmallChange(INT32_MAX);
    hbar.Value(INT32_MIN);
    bar = &hbar;

    const Rect thumb = hbar.partRect(ScrollPart::Thumb);
    EXPECT_EQ(thumb.width64(), 264 * int64_t{INT32_MAX} / (UINT32_MAX + int64_t{INT32_MAX})) << "a third";
    press(thumb.left + 1);
    release(1000);
    EXPECT_EQ(hbar.Value(), INT32_MAX);
    EXPECT_EQ(hbar.partRect(ScrollPart::Thumb).right, 282);
    press(295);
    release(295);
    EXPECT_EQ(hbar.Value(), INT32_MAX) << "an arrow at the end stays there";
    press(5);
    release(5);
    EXPECT_EQ(hbar.Value(), 0) << "INT32_MAX less INT32_MAX";
    press(5);
    release(5);
    press(5);
    release(5);
    EXPECT_EQ(hbar.Value(), INT32_MIN);

    // Half way along the free track is half way through the range.
    const int64_t span = 264 - thumb.width64();
    press(hbar.partRect(ScrollPart::Thumb).left);
    release(static_cast<int32_t>(18 + span / 2));
    EXPECT_NEAR(static_cast<double>(hbar.Value()), 0.0, 4294967295.0 / static_cast<double>(span));
    key(36);
    EXPECT_EQ(hbar.Value(), INT32_MIN);
    key(34);
    EXPECT_EQ(hbar.Value(), -1);
    key(34);
    EXPECT_EQ(hbar.Value(), INT32_MAX - 1);
    key(34);
    EXPECT_EQ(hbar.Value(), INT32_MAX);
}

TEST_F(ScrollBarInput, TheLongestBarCarriesTheWhole32BitRange) {
    // Pointer positions this far out are floats 128 pixels apart: a page as
    // long as the range leaves a thumb a third of the track long to grab.
    vbar.Height(INT32_MAX - vbar.Top());
    vbar.Max(INT32_MAX);
    vbar.Min(INT32_MIN);
    vbar.LargeChange(INT32_MAX);
    vbar.Value(INT32_MIN);
    const Rect thumb = vbar.partRect(ScrollPart::Thumb);
    const int64_t span = int64_t{vbar.Height()} - 36 - thumb.height64();
    press(thumb.top + 1000);
    release(INT32_MAX - 20);
    EXPECT_EQ(vbar.Value(), INT32_MAX);
    EXPECT_EQ(vbar.partRect(ScrollPart::Thumb).bottom, vbar.Height() - 18);

    const int32_t grab = thumbTop() + 1000;
    press(grab);
    release(static_cast<int32_t>(grab - span / 2));
    // Half way back; a pixel is worth three values, and the pointer is a
    // float within 128 pixels.
    EXPECT_NEAR(static_cast<double>(vbar.Value()), 0.0, 3.0 * 128);
    press(thumbTop() + 1000);
    release(-(1 << 30));
    EXPECT_EQ(vbar.Value(), INT32_MIN);
    EXPECT_EQ(thumbTop(), 18);
}

TEST_F(ScrollBarInput, ABarHiddenWhileHeldStopsRepeating) {
    vbar.Value(50);
    press(190);
    ASSERT_EQ(vbar.Value(), 51);
    vbar.Visible(false);
    advance(400);
    vbar.Visible(true);
    for (int i = 0; i < 5; ++i) advance(50);
    EXPECT_EQ(vbar.Value(), 51);
    EXPECT_EQ(vbar.heldPart(), ScrollPart::None);
}

// Keys on a bar that has the focus, on a range 0..100 with a page of 10.
struct KeyCase {
    const char* name;
    int16_t code;
    int32_t from;
    int32_t to;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarKeys : public ScrollBarInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollBarKeys, MoveTheValue) {
    const KeyCase& c = GetParam();
    vbar.LargeChange(10);
    vbar.Value(c.from);
    changes = 0;
    system.setFocus(&vbar);
    key(c.code);
    EXPECT_EQ(vbar.Value(), c.to);
    EXPECT_EQ(changes, c.to != c.from ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBarInput, ScrollBarKeys,
    ::testing::Values(KeyCase{"Up", 38, 50, 49}, KeyCase{"Left", 37, 50, 49}, KeyCase{"Down", 40, 50, 51},
                      KeyCase{"Right", 39, 50, 51}, KeyCase{"PageUp", 33, 50, 40}, KeyCase{"PageDown", 34, 50, 60},
                      KeyCase{"Home", 36, 50, 0}, KeyCase{"End", 35, 50, 100}, KeyCase{"UpAtMin", 38, 0, 0},
                      KeyCase{"DownAtMax", 40, 100, 100}, KeyCase{"PageUpNearMin", 33, 4, 0},
                      KeyCase{"PageDownNearMax", 34, 95, 100}, KeyCase{"OtherKey", 65, 50, 50}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(ScrollBarInput, KeysGoToTheBarOnlyWhenItHasTheFocus) {
    vbar.Value(50);
    key(40);
    EXPECT_EQ(vbar.Value(), 50) << "the focus is elsewhere";
    press(5);
    release(5);
    ASSERT_EQ(vbar.Value(), 49);
    key(40);
    EXPECT_EQ(vbar.Value(), 50) << "pressed, it has the focus";
}

}  // namespace
}  // namespace marlwick
