// The container's services as the control sees them: events relayed to the
// host by reference, the message pass, and repaint requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
