// A shorter or narrower file loaded while scrolled to the far end: one rule,
// whatever the bars showed before. While the layout needs a bar, the first
// shown row (or column) is pulled into the new file with the bar's value; a
// bar the layout does not need moves nothing, and the position is kept.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

class ShorterFileTest : public PaintFixture {
public:
    // What the cases do after scrolling to the end.
    using PaintFixture::grid;
    using PaintFixture::host;
    using PaintFixture::load;
    using PaintFixture::numberedLines;
    using PaintFixture::paint;

    ScrollBar& vbar = container.VScroll1();
    ScrollBar& hbar = container.HScroll1();

protected:

    // 100 lines of 40 columns, scrolled to the last line and past the last
    // column, as far as the bars go.
    void scrolledToTheEnd() {
        load(numberedLines(100, 40));
        paint();
        vbar.Value(vbar.Max());
        hbar.Value(hbar.Max());
        ASSERT_EQ(g.m_iTopRow, 99);
        ASSERT_EQ(g.m_iLeftCol, 40);
    }
};

struct ShorterCase {
    const char* name;
    std::function<void(ShorterFileTest&)> then;
    int32_t topRow;
    int32_t leftCol;
    const char* firstLineNumber;  // in the side column's first row; null: no row shown
};

void PrintTo(const ShorterCase& c, std::ostream* os) { *os << c.name; }

class ShorterFileRule : public ShorterFileTest, public ::testing::WithParamInterface<ShorterCase> {};

TEST_P(ShorterFileRule, HoldsWhateverTheBarsShowedBefore) {
    const ShorterCase& c = GetParam();
    scrolledToTheEnd();
    c.then(*this);
    const Image picture = paint();
    EXPECT_EQ(g.m_iTopRow, c.topRow);
    EXPECT_EQ(g.m_iLeftCol, c.leftCol);
    // A shown bar and the grid agree.
    if (vbar.Visible()) {
        EXPECT_EQ(vbar.Value(), g.m_iTopRow);
    }
    if (hbar.Visible()) {
        EXPECT_EQ(hbar.Value(), g.m_iLeftCol);
    }
    if (c.firstLineNumber) {
        EXPECT_TRUE(showsText(picture, c.firstLineNumber, Rect{2, 47, 49, 69}, DT_CENTER, kBack, Rect{1, 47, 48, 68}));
    } else {
        EXPECT_TRUE(filledWith(picture, Rect{0, 46, 169, 382}, kBack)) << "no line shown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShorterFile, ShorterFileRule,
    ::testing::Values(
        // Both bars still needed: the last line and the far end of the
        // columns of the new file.
        ShorterCase{"BarsNeededAfterwards", [](ShorterFileTest& f) { f.load(f.numberedLines(50, 20)); }, 49, 20,
                    "50"},
        // No bar needed: nothing moves the position, and the grid shows what
        // lies past the file's end.
        ShorterCase{"BarsNotNeededAfterwards", [](ShorterFileTest& f) { f.load(f.numberedLines(5, 2)); }, 99, 40,
                    nullptr},
        // The bars were hidden in between; the outcome is that of the first
        // case.
        ShorterCase{"BarsHiddenByASmallFileInBetween",
                    [](ShorterFileTest& f) {
                        f.load(f.numberedLines(5, 2));
                        f.paint();
                        f.load(f.numberedLines(50, 20));
                    },
                    49, 20, "50"},
        ShorterCase{"BarsHiddenByALargeWindowInBetween",
                    [](ShorterFileTest& f) {
                        f.host.resize(4400, 2400);
                        f.load(f.numberedLines(50, 20));
                        f.paint();
                        ASSERT_FALSE(f.vbar.Visible());
                        f.host.resize(600, 400);
                    },
                    49, 20, "50"},
        // The row a header line sets while the bar is not needed stands: the
        // value the hidden bar kept from the long file does not move it.
        ShorterCase{"HeaderLineSetWhileTheBarWasNotNeeded",
                    [](ShorterFileTest& f) {
                        f.load(f.numberedLines(5, 2));
                        f.grid.HasHeaders(true);
                        f.load(f.numberedLines(50, 20));
                    },
                    1, 20, "1"},
        ShorterCase{"HeaderLineClearedWhileTheBarWasNotNeeded",
                    [](ShorterFileTest& f) {
                        f.grid.HasHeaders(true);
                        f.vbar.Value(f.vbar.Max());
                        f.load(f.numberedLines(5, 2));
                        f.grid.HasHeaders(false);
                        f.load(f.numberedLines(50, 20));
                    },
                    0, 20, "1"}),
    [](const ::testing::TestParamInfo<ShorterCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace marlwick::test
