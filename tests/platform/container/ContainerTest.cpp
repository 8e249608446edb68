// The container's services as the control sees them: events relayed to the
// host by reference, the message pass, and repaint requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/Control.h"
#include "platform/container/HeadlessContainer.h"
#include "platform/window/MessageQueue.h"
#include "support/HostFixture.h"

namespace marlwick {
namespace {

struct Recorder : TabulonEvents {
    std::vector<std::string> seen;
    void Click() override { seen.push_back("Click"); }
    void KeyPress(int16_t& keyAscii) override {
        seen.push_back("KeyPress " + std::to_string(keyAscii));
        keyAscii = 0;  // a handler may change what it was given
    }
    void MouseDown(int16_t& button, int16_t&, float& x, float& y) override {
        seen.push_back("MouseDown " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void MouseMove(int16_t&, int16_t&, float&, float&) override { seen.push_back("MouseMove"); }
};

using ContainerEvents = test::HostFixture;

TEST_F(ContainerEvents, ReachTheHostByReference) {
    Recorder sink;
    host.setEventSink(&sink);
    Control& control = TabulonAccess::control(grid);

    MouseArgs press{1, 0, 10.5f, 20.25f};
    control.OnMouseDown(press);
    EXPECT_TRUE(sink.seen.empty()) << "before any load a press raises no MouseDown";
    control.OnMouseMove(press);
    control.OnClick();
    KeyArgs key{65, 0};
    control.OnKeyPress(key);
    EXPECT_EQ(key.KeyCode, 0) << "the very variable was passed";

    ASSERT_TRUE(tryLoad("a\tb\r\n"));
    control.OnMouseDown(press);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"MouseMove", "Click", "KeyPress 65",
                                                   "MouseDown 1 10.500000 20.250000"}));
}

TEST(MessageQueue, APassRunsWhatWasPendingAndEnds) {
    MessageQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });  // waits for the next pass
    });
    queue.post([&] { ran.push_back(2); });
    queue.pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.size(), 1u);
    queue.pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
}

// A pass run by a message takes the next messages of the same queue, so they
// run in the order they were posted however the passes nest.
TEST(MessageQueue, NestedPassesKeepThePostingOrder) {
    MessageQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });
        queue.pump();  // runs 2, then 3
        ran.push_back(4);
    });
    queue.post([&] { ran.push_back(2); });
    queue.pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.depth(), 0);
}

// Beyond the bound a pass returns at once and its messages wait, in order,
// for the next outer pass.
TEST(MessageQueue, NestingStopsAtTheBound) {
    MessageQueue queue;
    std::vector<int> ran;
    int deepest = 0;
    std::function<void(int)> nest = [&](int k) {
        ran.push_back(k);
        deepest = std::max(deepest, queue.depth());
        if (k < 199) queue.post([&, k] { nest(k + 1); });
        queue.pump();
    };
    queue.post([&] { nest(0); });
    queue.pump();
    EXPECT_EQ(deepest, MessageQueue::kMaxPassDepth);
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(MessageQueue::kMaxPassDepth));
    EXPECT_EQ(queue.size(), 1u) << "the next message waits";
    EXPECT_EQ(queue.depth(), 0);
    while (!queue.empty()) queue.pump();
    std::vector<int> expected(200);
    for (int k = 0; k < 200; ++k) expected[static_cast<std::size_t>(k)] = k;
    EXPECT_EQ(ran, expected);
}

// A message that throws ends its pass; the messages after it stay queued and
// the nesting count is back where it was.
TEST(MessageQueue, AThrowingMessageLosesNoOther) {
    MessageQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(3); });
        queue.post([] { throw std::runtime_error("message failed"); });
        queue.pump();
    });
    queue.post([&] { ran.push_back(2); });
    EXPECT_THROW(queue.pump(), std::runtime_error);
    EXPECT_EQ(queue.depth(), 0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());

    queue.post([] { throw std::runtime_error("message failed"); });
    queue.post([&] { ran.push_back(4); });
    EXPECT_THROW(queue.pump(), std::runtime_error);
    EXPECT_EQ(queue.size(), 1u);
    queue.pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

// A message that posts the next round and then calls a member that runs the
// message pass (SetEmpList: a two-word name's key takes one pass) would nest
// one level deeper per round until the stack overflowed. Bounded, a hundred
// thousand rounds run, every message once and in the order posted: each
// round posts the next round before a marker, so a pass that ran newer
// messages first would show.
TEST(MessagePass, AMessageThatPostsItselfAndPumpsStaysBounded) {
    HeadlessHost host(600, 400);
    Tabulon& grid = host.control();
    MessageQueue& queue = TabulonAccess::container(host).queue();
    constexpr int kRounds = 100'000;

    std::vector<int> ran;
    ran.reserve(2 * kRounds);
    int posted = 0, rounds = 0, nesting = 0, deepest = 0;
    std::function<void()> round;
    auto post = [&](std::function<void()> body) {
        const int id = posted++;
        queue.post([&ran, id, body = std::move(body)] {
            ran.push_back(id);
            body();
        });
    };
    round = [&] {
        deepest = std::max(deepest, ++nesting);
        if (++rounds < kRounds) post(round);
        post([] {});
        grid.SetEmpList("E1\tAnn Smith\tW1");
        --nesting;
    };
    post(round);
    while (!queue.empty()) host.pumpMessages();

    EXPECT_EQ(rounds, kRounds);
    EXPECT_EQ(deepest, MessageQueue::kMaxPassDepth);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(posted));
    for (int i = 0; i < posted; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i) << "message " << i;
    EXPECT_EQ(grid.FindBy("Smith Ann", EmpNameKey), 0) << "the list the rounds set stands";
}

TEST(Container, RepaintsAskedForDuringAPaintRunAfterIt) {
    HeadlessContainer container(100, 100);
    struct Client : SurfaceClient {
        HeadlessContainer* container = nullptr;
        int depth = 0, maxDepth = 0, paints = 0;
        void OnPaint() override {
            ++paints;
            maxDepth = std::max(maxDepth, ++depth);
            if (paints < 3) container->Refresh();
            --depth;
        }
    } client;
    client.container = &container;
    container.attach(&client);
    container.Refresh();
    EXPECT_EQ(client.paints, 3);
    EXPECT_EQ(client.maxDepth, 1) << "never nested";

    container.invalidate();
    container.invalidate();
    EXPECT_EQ(client.paints, 3) << "an invalidation is a queued message";
    container.DoEvents();
    EXPECT_EQ(client.paints, 4) << "two invalidations, one paint";
    container.attach(nullptr);
}

}  // namespace
}  // namespace marlwick
