// The line-number column with FitLineNumbers on: wide enough that the
// file's last line number is drawn whole, and the side columns and the data
// area moved over by as much; off, it keeps its seven average characters,
// which cut a long file's numbers short.
#include <gtest/gtest.h>

#include <string>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

constexpr uint32_t kCentred = DT_WORD_ELLIPSIS | DT_CENTER;

// A font whose average character is narrow beside its digits, so that seven
// average characters hold fewer digits than a long file's numbers have.
class LineNumberWidthTest : public PaintFixture {
protected:
    LineNumberWidthTest() { useMetrics(16, 4); }
    // A file of `lines` one-cell lines, shown at its end.
    void loadShowingEnd(int32_t lines) {
        std::string file;
        file.reserve(static_cast<std::size_t>(lines) * 3);
        for (int32_t i = 0; i < lines; ++i) file += "x\r\n";
        file.pop_back();
        file.pop_back();
        load(file);
        container.VScroll1().Value(container.VScroll1().Max());
    }
    // Whether the last line's number is drawn whole in its row.
    ::testing::AssertionResult lastNumberWhole(int32_t lines) {
        const Image picture = paint();
        const int32_t offset = g.m_iRows - g.m_iTopRow;
        const int32_t top = kBandBottom + offset * kRowHeight;
        const int32_t right = g.m_rcLineNos.right;
        // The number as it looks drawn with room to spare, about the same
        // centre as the cell's text rectangle: an elided one differs.
        const Rect roomy{2 - 200, top + 1, right + 200, top + kRowHeight};
        return showsText(picture, std::to_string(lines), roomy, kCentred, kBack,
                         Rect{1, top + 1, right - 1, top + kRowHeight - 1});
    }
};

TEST_F(LineNumberWidthTest, WideEnoughForTheLastLine) {
    struct Case {
        int32_t lines;
        int32_t widthOff;  // the column's width with the switch off
        bool wholeOff;     // the last number whole then
    };
    const Case cases[] = {{9, 28, true}, {999, 28, true}, {2'800'000, 28, false}};
    for (const Case& c : cases) {
        grid.FitLineNumbers(false);
        loadShowingEnd(c.lines);
        EXPECT_EQ(g.m_rcLineNos.right, c.widthOff) << c.lines;
        EXPECT_EQ(lastNumberWhole(c.lines), c.wholeOff) << c.lines;

        grid.FitLineNumbers(true);
        EXPECT_TRUE(lastNumberWhole(c.lines)) << c.lines;
        EXPECT_GE(g.m_rcLineNos.right, c.widthOff) << c.lines;
        EXPECT_EQ(g.m_rcEmployees.left, g.m_rcLineNos.right) << c.lines;
        EXPECT_EQ(g.m_rcCells.left, g.m_rcEmployees.right) << c.lines;
    }
}

TEST_F(LineNumberWidthTest, ALoadFitsTheNewFile) {
    grid.FitLineNumbers(true);
    loadShowingEnd(2'800'000);
    const int32_t wide = g.m_rcLineNos.right;
    EXPECT_GT(wide, 28);
    loadShowingEnd(3);
    EXPECT_EQ(g.m_rcLineNos.right, 28) << "a short file gets the column back";
    EXPECT_TRUE(lastNumberWhole(3));
}

}  // namespace
}  // namespace marlwick::test
