// A host's kept frame against the picture: after every step of a person's
// session (clicks, lists, the wheel, scrolling, keys, resizes, appearance),
// present() must leave the frame equal to snapshot(), having copied only
// inside the rectangles it reports, and those must hold every pixel that
// changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "marlwick/Frame.h"
#include "state/GridState.h"
#include "support/EventLog.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class FramePresentTest : public PaintFixture {
protected:
    Frame frame;

    // Presents, and checks the frame against the picture and the reported
    // rectangles against what changed since `before`.
    void presentAndCheck(const std::string& step, const Image& before) {
        host.present(frame);
        const Image picture = host.snapshot();
        ASSERT_EQ(frame.width(), picture.width()) << step;
        ASSERT_EQ(frame.height(), picture.height()) << step;
        // The picture is composed from nothing, the frame patched by what
        // changed: a change the damage missed leaves them apart.
        ASSERT_TRUE(frame.image().pixels() == picture.pixels()) << step << ": the kept frame missed a change";
        std::vector<char> covered(picture.pixels().size(), 0);
        for (const PixelRect& r : frame.changed()) {
            ASSERT_GT(r.width, 0) << step;
            ASSERT_GT(r.height, 0) << step;
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= frame.width() &&
                        r.top + r.height <= frame.height())
                << step << ": a rectangle outside the frame";
            for (int32_t y = r.top; y < r.top + r.height; ++y)
                for (int32_t x = r.left; x < r.left + r.width; ++x) {
                    char& c = covered[static_cast<std::size_t>(y) * frame.width() + x];
                    ASSERT_EQ(c, 0) << step << ": rectangles overlap at " << x << "," << y;
                    c = 1;
                }
        }
        if (before.width() != picture.width() || before.height() != picture.height()) return;
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x) {
                if (before.pixel(x, y) == picture.pixel(x, y)) continue;
                ASSERT_TRUE(covered[static_cast<std::size_t>(y) * frame.width() + x])
                    << step << ": (" << x << ", " << y << ") changed outside the reported rectangles";
            }
    }
};

TEST_F(FramePresentTest, TheKeptFrameFollowsEveryStepOfASession) {
    // More fields and employees than the lists show, so the wheel and the
    // keys move them.
    std::string fields = "Works No,Employee Name,PPS No";
    std::string employees;
    for (int i = 1; i <= 20; ++i) {
        fields += ",Field " + std::to_string(i);
        employees += "G" + std::to_string(i) + "\tPerson " + std::to_string(i) + "\tW" + std::to_string(i) + "\t" +
                     std::to_string(1000000 + i) + "T\r\n";
    }
    grid.SetMapList(fields);
    grid.SetEmpList(employees);
    load(numberedLines(60, 9));
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"nothing yet", [] {}},
        {"check box of line 0", [&] { host.press(175, 50); }},
        {"field list opened", [&] { host.press(300, 30); }},
        {"list scrolled by the wheel", [&] { host.wheel(-120, 310, 60); }},
        {"list item chosen", [&] { host.press(310, 57); }},
        {"grid scrolled three lines", [&] { host.scrollLines(3); }},
        {"employee list opened", [&] { host.press(60, 100); }},
        {"employee list scrolled by the wheel", [&] { host.wheel(-360, 80, 120); }},
        {"Page Down in the employee list", [&] { host.key(kKeyPageDown); }},
        {"Down in the employee list", [&] { host.key(kKeyDown); }},
        {"Escape", [&] { host.key(kKeyEscape); }},
        {"vertical arrow pressed", [&] { host.press(590, 390 - 20); }},
        {"horizontal bar by key", [&] {
             host.press(300, 390);
             host.key(kKeyRight);
         }},
        {"double click on a cell", [&] { host.doubleClick(400, 200); }},
        {"focus away", [&] { host.focusAway(); }},
        {"narrower", [&] { host.resize(420, 300); }},
        {"wider than before", [&] { host.resize(700, 450); }},
        {"border", [&] {
             grid.BorderStyle(1);
             grid.LayoutRectangles();
             grid.Refresh();
         }},
        {"transparent", [&] {
             grid.BackStyle(0);
             grid.Refresh();
         }},
        {"line 1 unchecked inside the border", [&] { host.press(175, 73); }},
        {"select none", [&] { grid.SelectNone(); }},
    };
    Image before;
    for (const auto& step : steps) {
        step.run();
        presentAndCheck(step.name, before);
        if (HasFatalFailure()) return;
        before = host.snapshot();
    }
}

TEST_F(FramePresentTest, ASmallChangeIsASmallCopyAndNoChangeNone) {
    load(numberedLines(60, 9));
    host.present(frame);
    ASSERT_EQ(frame.changed().size(), 1u);
    EXPECT_EQ(frame.changed()[0], (PixelRect{0, 0, 600, 400})) << "a new frame is copied whole";

    EXPECT_FALSE(host.present(frame)) << "nothing happened";
    EXPECT_TRUE(frame.changed().empty());

    host.press(175, 50);
    ASSERT_TRUE(host.present(frame));
    int64_t area = 0;
    for (const PixelRect& r : frame.changed()) area += int64_t{r.width} * r.height;
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 600 * 400 / 50) << "a check box, not the grid";

    host.press(300, 30);  // a list opens over the grid
    ASSERT_TRUE(host.present(frame));
    EXPECT_TRUE(frame.image().pixels() == host.snapshot().pixels());
}

// A frame that missed a present (another frame got it), or that another host
// filled, cannot be patched: it is copied whole, so it is still right.
TEST_F(FramePresentTest, AFrameThatMissedAPresentIsCopiedWhole) {
    load(numberedLines(60, 9));
    Frame other;
    host.present(frame);
    host.present(other);
    host.press(175, 50);
    host.present(other);
    EXPECT_LT(other.changed().size() == 1 ? other.changed()[0].width : 0, 600);
    host.present(frame);
    ASSERT_EQ(frame.changed().size(), 1u);
    EXPECT_EQ(frame.changed()[0], (PixelRect{0, 0, 600, 400}));
    EXPECT_TRUE(frame.image().pixels() == host.snapshot().pixels());

    HeadlessHost second(600, 400);
    second.present(frame);
    EXPECT_EQ(frame.changed()[0], (PixelRect{0, 0, 600, 400}));
    EXPECT_TRUE(frame.image().pixels() == second.snapshot().pixels());
}

TEST_F(FramePresentTest, ScrollLinesStepsTheBarWithinItsRange) {
    load(numberedLines(60, 3));
    ScrollBar& bar = container.VScroll1();
    host.press(175, 50);  // the focus in the surface
    host.scrollLines(3);
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_EQ(g.m_iTopRow, 3) << "the grid follows the bar";
    host.scrollLines(-10);
    EXPECT_EQ(bar.Value(), bar.Min());
    host.scrollLines(1000);
    EXPECT_EQ(bar.Value(), bar.Max());
    EXPECT_EQ(host.focusedWindow(), "Tabulon") << "the focus stays";

    load(numberedLines(3, 3));  // no bar needed
    ASSERT_FALSE(host.window("VScroll1").visible);
    const int32_t top = g.m_iTopRow;
    host.scrollLines(5);
    EXPECT_EQ(g.m_iTopRow, top);
}

// A real mouse reports presses and releases apart; click() and dblClick()
// complete them into the sequences press() and doubleClick() make.
TEST_F(FramePresentTest, ClickAndDblClickCompleteAMouseSequence) {
    load(numberedLines(10, 3));
    EventLog whole;
    host.setEventSink(&whole);
    host.press(400, 100);
    host.doubleClick(400, 100);
    EventLog parts;
    host.setEventSink(&parts);
    host.mouseDown(1, 0, 400, 100);
    host.mouseUp(1, 0, 400, 100);
    host.click();
    host.mouseDown(1, 0, 400, 100);
    host.mouseUp(1, 0, 400, 100);
    host.click();
    host.dblClick();
    host.mouseUp(1, 0, 400, 100);
    host.setEventSink(nullptr);
    EXPECT_EQ(parts.seen, whole.seen);
    EXPECT_EQ(parts.only("DblClick").size(), 1u);
}

}  // namespace
}  // namespace marlwick::test
