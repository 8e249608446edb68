// A host kept in a member or a container is moved: the control, its input,
// its listeners and its frames go with it, and moving onto a host closes the
// control that host had.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/Control.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/gdi/Gdi.h"
#include "support/GridPoints.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

struct ClickCounter : TabulonEvents {
    int clicks = 0;
    void Click() override { ++clicks; }
};

TEST(HeadlessHostMove, AMovedHostKeepsItsControlInputListenersAndFrames) {
    const test::TempDir dir;
    HeadlessHost made(400, 300);
    Tabulon& grid = made.control();
    ASSERT_TRUE(grid.OpenFile(dir.write("two.txt", "a\tb\r\nc\td\r\n"), eTabFormat));
    ClickCounter sink;
    made.setEventSink(&sink);
    std::vector<std::string> heard;
    made.setPropertyChangeListener([&](std::string_view key) { heard.emplace_back(key); });
    Frame frame;
    ASSERT_TRUE(made.present(frame));

    std::vector<HeadlessHost> hosts;
    hosts.push_back(std::move(made));
    hosts.emplace_back(200, 100);  // the vector grows: the first host moves again
    HeadlessHost& host = hosts.front();
    ASSERT_EQ(&host.control(), &grid) << "the control stays where it was";

    const Rect box = test::GridPoints(grid).checkBox(1);
    host.press(static_cast<float>(box.left + box.right) / 2, static_cast<float>(box.top + box.bottom) / 2);
    EXPECT_FALSE(grid.GetChecked(1)) << "input through the moved host reaches the control";
    EXPECT_EQ(sink.clicks, 1);
    EXPECT_EQ(host.wheel(-120, 10, 10), 0);
    host.control().BackColor(rgb(0x33, 0x66, 0x99));
    EXPECT_EQ(heard, std::vector<std::string>{"BackColor"});
    EXPECT_EQ(host.propertyChanges(), std::vector<std::string>{"BackColor"});

    ASSERT_TRUE(host.present(frame)) << "the check box changed";
    for (const PixelRect& r : frame.changed())
        EXPECT_LT(r.width * r.height, 400 * 300) << "the frame presented before the move is patched, not copied whole";
    EXPECT_EQ(frame.pixel(box.left + 1, box.top + 1), host.snapshot().pixel(box.left + 1, box.top + 1));
}

TEST(HeadlessHostMove, MovingOntoAHostClosesTheControlItHad) {
    const GdiLiveCounts before = gdiLiveCounts();
    {
        HeadlessHost kept(300, 200);
        HeadlessHost other(300, 200);
        const int64_t dcsOfTwo = gdiLiveCounts().dcs;
        kept = std::move(other);
        EXPECT_LT(gdiLiveCounts().dcs, dcsOfTwo) << "the control kept had is gone";
        kept.control().HasHeaders(true);
        EXPECT_TRUE(kept.control().HasHeaders());
        HeadlessHost last = std::move(kept);
        EXPECT_TRUE(last.control().HasHeaders());
    }
    EXPECT_EQ(gdiLiveCounts(), before) << "a host moved from holds nothing";
}

}  // namespace
}  // namespace marlwick
