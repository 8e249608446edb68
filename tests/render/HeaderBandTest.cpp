// The header band: the two empty header cells, and over every shown column
// its frame, its title and its mapping box with the drop-down arrow.
#include <gtest/gtest.h>

#include <string>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

constexpr uint32_t kCentred = DT_WORD_ELLIPSIS | DT_CENTER;

class HeaderBandTest : public PaintFixture {
protected:
    // The header cell `offset` columns from the first shown one.
    static Rect headerCell(int32_t offset) {
        const int32_t left = kFirstColLeft + offset * kColWidth;
        return {left, 0, left + kColWidth, kBandBottom};
    }
    // Its mapping box: 2 pixels in from the cell's sides, y 28 to 44.
    static Rect mappingBox(int32_t offset) {
        const Rect cell = headerCell(offset);
        return {cell.left + 2, 28, cell.right - 2, 44};
    }
    // The box less the 11 pixels at its right where the arrow goes.
    static Rect mappingText(int32_t offset) {
        Rect r = mappingBox(offset);
        r.right -= 11;
        return r;
    }
    // Where the title shows: inside the frame, above the mapping box.
    static Rect titleArea(int32_t offset) {
        const Rect cell = headerCell(offset);
        return {cell.left + 1, 1, cell.right - 1, 28};
    }

    // The box at `offset` is plain white with `mapping` in its narrowed part
    // and the arrow image one pixel below its top, 1 pixel in from its right.
    void expectMappingBox(const Image& picture, int32_t offset, const std::string& mapping) {
        const Rect box = mappingBox(offset);
        const Rect arrow{box.right - 11, box.top + 1, box.right - 1, box.top + 15};
        EXPECT_TRUE(drawnAt(picture, arrow.left, arrow.top, resourcePixels("#103"))) << "column offset " << offset;
        const Rect ink = inkBoxOf(mapping, mappingText(offset), kCentred);
        EXPECT_TRUE(showsText(picture, mapping, mappingText(offset), kCentred, kWhite, ink));
        for (int32_t y = box.top; y < box.bottom; ++y) {
            for (int32_t x = box.left; x < box.right; ++x) {
                if (arrow.contains({x, y}) || ink.contains({x, y})) continue;
                ASSERT_EQ(picture.pixel(x, y), kWhite) << "(" << x << ", " << y << ") column offset " << offset;
            }
        }
    }
};

TEST_F(HeaderBandTest, FramesTitlesAndMappingBoxes) {
    load(numberedLines(3, 2));
    const Image picture = paint();
    EXPECT_TRUE(framed(picture, Rect{49, 0, 169, 46})) << "over the employee column";
    EXPECT_TRUE(framed(picture, Rect{169, 0, 190, 46})) << "over the check-box column";
    EXPECT_TRUE(filledWith(picture, Rect{50, 1, 168, 45}, kBack));
    EXPECT_TRUE(filledWith(picture, Rect{170, 1, 189, 45}, kBack));
    for (int32_t offset = 0; offset < 2; ++offset) {
        EXPECT_TRUE(framed(picture, headerCell(offset)));
        expectMappingBox(picture, offset, "(Ignore)");
    }
    EXPECT_TRUE(showsText(picture, "A", headerCell(0), kCentred, kBack, titleArea(0)));
    EXPECT_TRUE(showsText(picture, "B", headerCell(1), kCentred, kBack, titleArea(1)));
}

TEST_F(HeaderBandTest, ColumnLettersFollowTheFirstShownColumn) {
    load(numberedLines(3, 28));
    paint();
    ASSERT_TRUE(container.HScroll1().Visible());
    struct Case {
        int32_t leftCol, offset;
        const char* title;
    };
    const Case cases[] = {{0, 0, "A"},  {0, 1, "B"},  {0, 3, "D"},  {25, 0, "Z"},
                          {25, 1, "AA"}, {25, 2, "AB"}, {26, 0, "AA"}, {26, 1, "AB"}};
    for (const Case& c : cases) {
        container.HScroll1().Value(c.leftCol);
        ASSERT_EQ(g.m_iLeftCol, c.leftCol);
        const Image picture = host.snapshot();
        EXPECT_TRUE(showsText(picture, c.title, headerCell(c.offset), kCentred, kBack, titleArea(c.offset)))
            << "first column " << c.leftCol << ", offset " << c.offset;
    }
    // Past the last column the band is not framed.
    container.HScroll1().Value(26);
    EXPECT_TRUE(filledWith(host.snapshot(), Rect{headerCell(2).left, 0, 600, 46}, kBack));
}

TEST_F(HeaderBandTest, HeaderLineTextsAreTheTitles) {
    load("Name\t\tA title too wide for one column\r\nx\ty\tz");
    grid.HasHeaders(true);
    const Image picture = host.snapshot();
    EXPECT_TRUE(showsText(picture, "Name", headerCell(0), kCentred, kBack, titleArea(0)));
    EXPECT_TRUE(filledWith(picture, titleArea(1), kBack)) << "an empty header text leaves the title blank";
    EXPECT_TRUE(showsText(picture, "A title too wide for one column", headerCell(2), kCentred, kBack, titleArea(2)));
}

TEST_F(HeaderBandTest, MappingNamesAndAWideOneStopBeforeTheArrow) {
    load(numberedLines(3, 3));
    grid.SetAllFieldMappings("Works No\tA field name much wider than its box\tPPS No");
    const Image picture = host.snapshot();
    expectMappingBox(picture, 0, "Works No");
    expectMappingBox(picture, 1, "A field name much wider than its box");
    expectMappingBox(picture, 2, "PPS No");
    const std::optional<Rect> ink = inkBounds(picture, mappingText(1), kWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GT(ink->right, mappingText(1).right - 10) << "the cut name runs on to the narrowed box's end";
}

TEST_F(HeaderBandTest, AColumnWithoutAMappingEntryShowsIgnore) {
    load(numberedLines(3, 3));
    grid.SetAllFieldMappings("Works No");
    ASSERT_EQ(g.m_strMappings.size(), 1u);
    const Image picture = host.snapshot();
    expectMappingBox(picture, 0, "Works No");
    expectMappingBox(picture, 1, "(Ignore)");
    expectMappingBox(picture, 2, "(Ignore)");
}

TEST_F(HeaderBandTest, AtTheHorizontalBarsFarEndNoColumnIsShown) {
    load(numberedLines(3, 8));
    paint();
    container.HScroll1().Value(8);
    ASSERT_EQ(g.m_iLeftCol, 8);
    const Image picture = host.snapshot();
    EXPECT_TRUE(framed(picture, Rect{169, 0, 190, 46})) << "the check-box header cell is still framed";
    EXPECT_TRUE(filledWith(picture, Rect{190, 0, 600, 46}, kBack));
}

}  // namespace
}  // namespace marlwick::test
