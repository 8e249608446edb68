// The window's tooltips: the whole text behind each part the picture cuts
// off, and none where everything shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/ToolTipText.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::host {
namespace {

const std::string kLong = "A text far too long for any column of a grid this narrow to show whole";

class ToolTipTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", kLong + "\tId\r\n" + kLong + "\tW7\r\nshort\tW9\r\n"), eTabFormat));
        grid.SetEmpList("G1\t" + kLong + "\tW7\tP1\r\nG2\tTom\tW9\tP9");
        grid.SetAllFieldMappings("(Ignore)\tWorks No");
        grid.MatchWith(eWorksNo);
        host.pumpMessages();
    }

    // The first client point whose hit is `part` at this line and column.
    std::optional<TabulonHit> find(TabulonPart part, int32_t line, int32_t column) {
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                const TabulonHit hit = grid.HitTest(static_cast<float>(x), static_cast<float>(y));
                if (hit.part == part && hit.line == line && hit.column == column) return hit;
            }
        return std::nullopt;
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
};

TEST_F(ToolTipTextTest, EachCutOffPartGivesItsWholeText) {
    struct Case {
        TabulonPart part;
        int32_t line;
        int32_t column;
        std::string whole;
    } cases[] = {
        {TabulonPart::Cell, 1, 0, kLong},
        {TabulonPart::Cell, 2, 0, ""},  // "short" shows whole
        {TabulonPart::Title, -1, 0, kLong},
        {TabulonPart::EmployeeCell, 1, -1, kLong},
        {TabulonPart::EmployeeCell, 2, -1, ""},  // "Tom"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.part)) + " line " + std::to_string(c.line));
        const std::optional<TabulonHit> hit = find(c.part, c.line, c.column);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->clipped, !c.whole.empty());
        EXPECT_EQ(wholeTextAt(grid, *hit), c.whole);
    }
}

TEST_F(ToolTipTextTest, NothingForPartsWithoutText) {
    for (const TabulonPart part : {TabulonPart::CheckBox, TabulonPart::LineNumber, TabulonPart::Nothing}) {
        TabulonHit hit{part, 1, 0, true};
        EXPECT_EQ(wholeTextAt(grid, hit), "");
    }
}

}  // namespace
}  // namespace marlwick::host
