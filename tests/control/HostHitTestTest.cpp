// What a host asks of the grid besides the extensions' input: HitTest's
// parts and cut-off texts, SetChecked, and the switches as stored properties.
#include <gtest/gtest.h>

#include <string>

#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class HostHitTestTest : public PaintFixture {};

TEST_F(HostHitTestTest, PartsLinesColumnsAndCutOffTexts) {
    grid.HasHeaders(true);
    // 30 lines need the vertical bar (x 582..599); column 1's title and
    // line 1's cell of it do not fit 105 pixels.
    std::string file = "Id\tA title far too long for its column\tC\r\n1\tshort\tA cell text far too long for it\r\n";
    for (int i = 2; i < 30; ++i) file += std::to_string(i) + "\tx\ty\r\n";
    load(file);
    grid.SetAllFieldMappings("(Ignore)\tA mapping name that is long\t(Ignore)");
    struct Case {
        Point at;
        TabulonPart part;
        int32_t line, col;
        bool clipped;
    };
    using T = TabulonPart;
    const Case cases[] = {
        {{10, 10}, T::Corner, -1, -1, false},
        {{100, 10}, T::Title, -1, -1, false},  // over the employee column
        {{200, 10}, T::Title, -1, 0, false},
        {{300, 10}, T::Title, -1, 1, true},
        {{300, 35}, T::MappingBox, -1, 1, true},
        {{200, 35}, T::MappingBox, -1, 0, false},
        {{20, 50}, T::LineNumber, 1, -1, false},
        {{100, 50}, T::EmployeeCell, 1, -1, false},
        {{175, 50}, T::CheckBox, 1, -1, false},
        {{300, 50}, T::Cell, 1, 1, false},
        {{450, 50}, T::Cell, 1, 2, true},
        {{590, 50}, T::VScrollBar, -1, -1, false},
        {{300, 395}, T::Cell, 16, 1, false},  // the row cut off at the bottom
        {{550, 50}, T::Nothing, -1, -1, false},  // past the last column
    };
    for (const Case& c : cases) {
        const TabulonHit hit = grid.HitTest(static_cast<float>(c.at.x), static_cast<float>(c.at.y));
        EXPECT_EQ(hit.part, c.part) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(hit.line, c.line) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(hit.column, c.col) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(hit.clipped, c.clipped) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(HostHitTestTest, SetCheckedRedrawsOneBoxAndLeavesAHeaderLine) {
    grid.HasHeaders(true);
    load(numberedLines(40, 3));
    paint();
    const int before = paints();
    grid.SetChecked(2, false);
    EXPECT_FALSE(grid.GetChecked(2));
    EXPECT_TRUE(drawnAt(host.snapshot(), 173, 74, resourcePixels("#101")));
    grid.SetChecked(2, false);
    grid.SetChecked(2, true);
    EXPECT_TRUE(drawnAt(host.snapshot(), 173, 74, resourcePixels("#102")));
    grid.SetChecked(0, true);
    EXPECT_FALSE(grid.GetChecked(0)) << "the header line";
    grid.SetChecked(39, false);  // not shown: only the flag
    grid.SetChecked(40, false);
    grid.SetChecked(-1, false);
    EXPECT_EQ(grid.CheckedRowsCount(), 38);
    EXPECT_EQ(paints(), before);
}

TEST_F(HostHitTestTest, TheSwitchesAreStoredOnlyWhenOnAndTellTheContainer) {
    EXPECT_FALSE(grid.AllowColumnResize());
    EXPECT_FALSE(grid.KeyboardNavigation());
    const std::string defaults = host.storedProperties();
    grid.AllowColumnResize(true);
    grid.KeyboardNavigation(true);
    EXPECT_EQ(host.propertyChanges(), (std::vector<std::string>{"AllowColumnResize", "KeyboardNavigation"}));
    const std::string stored = host.storedProperties();
    EXPECT_NE(stored.find("AllowColumnResize"), std::string::npos);
    HeadlessHost again(600, 400, stored);
    EXPECT_TRUE(again.control().AllowColumnResize());
    EXPECT_TRUE(again.control().KeyboardNavigation());
    grid.AllowColumnResize(false);
    grid.KeyboardNavigation(false);
    EXPECT_EQ(host.storedProperties(), defaults);
}

}  // namespace
}  // namespace marlwick::test
