// Events through the dispatch interface: advised sinks hear what the C++
// sink hears, in the same order, with the arguments by reference; what a
// handler leaves flows back into the event's arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "marlwick/Automation.h"
#include "support/EventLog.h"
#include "support/HostFixture.h"
#include "support/VariantPrinter.h"

namespace marlwick::test {
namespace {

const char* const kNames[] = {"", "Click", "DblClick", "KeyDown", "KeyPress", "KeyUp", "MouseDown", "MouseMove", "MouseUp"};

// Writes each event down in EventLog's words, so the two can be compared.
class SinkLog : public EventSink {
public:
    std::vector<std::string> seen;
    std::function<void(int32_t, std::span<Variant* const>)> handler;

    void Invoke(int32_t dispid, std::span<Variant* const> args) override {
        std::string text = kNames[dispid];
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Variant& a = *args[i];
            const bool single = i >= 2;  // the mouse events' X and Y
            EXPECT_EQ(a.type(), single ? Variant::Type::Single : Variant::Type::Int16) << text;
            char number[32];
            std::snprintf(number, sizeof number, " %g", *a.toNumber());
            text += number;
        }
        seen.push_back(text);
        if (handler) handler(dispid, args);
    }
};

class DispatchEventsTest : public HostFixture {
protected:
    DispatchEventsTest() { host.setEventSink(&events); }
    EventLog events;
    TabulonDispatch dispatch{grid};
};

TEST_F(DispatchEventsTest, ASinkHearsWhatTheCppSinkHearsInTheSameOrder) {
    SinkLog sink;
    uint32_t cookie = 0;
    ASSERT_EQ(dispatch.Advise(&sink, cookie), kS_OK);
    EXPECT_NE(cookie, 0u);
    load("a\tb\r\nc\td\r\n");
    host.press(300, 200);
    host.doubleClick(300.5f, 200.25f);
    host.mouseMove(1, 3, 12.5f, 7);
    host.key('B', 1);
    host.key(40);
    ASSERT_FALSE(events.seen.empty());
    EXPECT_EQ(sink.seen, events.seen);
    for (const char* name : std::span(kNames).subspan(1))
        EXPECT_FALSE(events.only(name).empty()) << name << " was not driven";
}

TEST_F(DispatchEventsTest, WhatAHandlerLeavesReachesTheEventsArguments) {
    SinkLog first;
    first.handler = [](int32_t dispid, std::span<Variant* const> args) {
        if (dispid == evKeyDown) {
            *args[0] = Variant(int32_t{0});  // any type that coerces
            *args[1] = Variant::null();      // does not coerce: kept
        }
        if (dispid == evMouseDown) {
            *args[0] = Variant("2");
            *args[2] = Variant(12.25);
            *args[3] = Variant(int32_t{70000});  // no Integer, but a Single
            *args[1] = Variant(int32_t{70000});  // too large for an Integer: kept
        }
    };
    SinkLog second;  // on a second dispatch, heard after the first
    TabulonDispatch other(grid);
    uint32_t c1 = 0;
    uint32_t c2 = 0;
    ASSERT_EQ(dispatch.Advise(&first, c1), kS_OK);
    ASSERT_EQ(other.Advise(&second, c2), kS_OK);

    KeyArgs key{65, 1};
    container.RaiseEvent(evKeyDown, EventArgs{nullptr, &key});
    EXPECT_EQ(key.KeyCode, 0);
    EXPECT_EQ(key.Shift, 1);
    MouseArgs mouse{1, 4, 10.5f, 20};
    container.RaiseEvent(evMouseDown, EventArgs{&mouse, nullptr});
    EXPECT_EQ(mouse.Button, 2);
    EXPECT_EQ(mouse.Shift, 4);
    EXPECT_EQ(mouse.X, 12.25f);
    EXPECT_EQ(mouse.Y, 70000.0f);
    // The C++ sink heard the event first, as it came; the second sink heard
    // it as the first left it.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"KeyDown 65 1", "MouseDown 1 4 10.5 20"}));
    EXPECT_EQ(second.seen, (std::vector<std::string>{"KeyDown 0 1", "MouseDown 2 4 12.25 70000"}));
}

TEST_F(DispatchEventsTest, AdviseAndUnadvise) {
    SinkLog a;
    SinkLog b;
    uint32_t ca = 0;
    uint32_t cb = 0;
    EXPECT_EQ(dispatch.Advise(nullptr, ca), kE_POINTER);
    EXPECT_EQ(ca, 0u);
    ASSERT_EQ(dispatch.Advise(&a, ca), kS_OK);
    ASSERT_EQ(dispatch.Advise(&b, cb), kS_OK);
    EXPECT_NE(ca, cb);
    host.press(300, 200);
    EXPECT_EQ(a.seen, events.seen);
    EXPECT_EQ(b.seen, events.seen);
    EXPECT_EQ(dispatch.Unadvise(ca), kS_OK);
    EXPECT_EQ(dispatch.Unadvise(ca), kCONNECT_E_NOCONNECTION);
    EXPECT_EQ(dispatch.Unadvise(0), kCONNECT_E_NOCONNECTION);
    const std::size_t heard = a.seen.size();
    host.key('A');
    EXPECT_EQ(a.seen.size(), heard);
    EXPECT_EQ(b.seen, events.seen);
}

// A sink that unadvises another one while it hears an event, and one that
// throws: the first is not called again, the throw does not stop the rest.
TEST_F(DispatchEventsTest, SinksChangingDuringAnEventAndThrowingOnes) {
    SinkLog thrower;
    SinkLog remover;
    SinkLog removed;
    SinkLog last;
    uint32_t ct = 0, cr = 0, cd = 0, cl = 0;
    thrower.handler = [](int32_t, std::span<Variant* const>) { throw 42; };
    remover.handler = [&](int32_t, std::span<Variant* const>) { dispatch.Unadvise(cd); };
    ASSERT_EQ(dispatch.Advise(&thrower, ct), kS_OK);
    ASSERT_EQ(dispatch.Advise(&remover, cr), kS_OK);
    ASSERT_EQ(dispatch.Advise(&removed, cd), kS_OK);
    ASSERT_EQ(dispatch.Advise(&last, cl), kS_OK);
    container.RaiseEvent(evClick, EventArgs{});
    EXPECT_EQ(thrower.seen, (std::vector<std::string>{"Click"}));
    EXPECT_EQ(remover.seen, (std::vector<std::string>{"Click"}));
    EXPECT_TRUE(removed.seen.empty());
    EXPECT_EQ(last.seen, (std::vector<std::string>{"Click"}));
}

TEST_F(DispatchEventsTest, ADispatchGoneHearsNothingAndTheCppSinkGoesOn) {
    SinkLog sink;
    {
        TabulonDispatch gone(grid);
        uint32_t cookie = 0;
        ASSERT_EQ(gone.Advise(&sink, cookie), kS_OK);
        container.RaiseEvent(evClick, EventArgs{});
    }
    container.RaiseEvent(evDblClick, EventArgs{});
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"Click"}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"Click", "DblClick"}));
}

}  // namespace
}  // namespace marlwick::test
