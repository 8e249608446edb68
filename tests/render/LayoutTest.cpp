// The grid's geometry from the font's metrics and the client size.
#include <gtest/gtest.h>

#include "state/GridState.h"
#include "support/FaultWatch.h"
#include "support/HostFixture.h"

namespace marlwick {
namespace {

// Checks the pixel arithmetic that turns a font's height and average character width and the
// client size into row and column sizes, regions, visible counts and scroll-bar flags. The tests
// go through layout(), which sizes the host, pins the font's metrics, stores the line and column
// counts and runs the layout. It returns a reference to the fixture's one shared state, so a later
// call also changes what an earlier reference shows.
class LayoutTest : public test::HostFixture {
protected:
    // A control of the given client size whose font reports exactly these
    // metrics, laid out for `rows` (highest index) and `cols`.
    GridState& layout(int32_t width, int32_t height, int32_t fontHeight, int32_t aveCharWidth, int32_t rows = 0,
                      int32_t cols = 0) {
        host.resize(width, height);
        FontDesc font = ambientFont();
        font.fixedMetrics = FixedMetrics{fontHeight, aveCharWidth};
        EXPECT_TRUE(container.drawing().setFont(font));
        state.m_iRows = rows;
        state.m_iCols = cols;
        grid.LayoutRectangles();
        return state;
    }
};

TEST_F(LayoutTest, WorkedExample) {
    const GridState& g = layout(600, 400, 16, 7);
    EXPECT_EQ(g.m_iRowHeight, 23);
    EXPECT_EQ(g.m_iColWidth, 105);
    EXPECT_EQ(g.m_iLineNoWidth, 49);
    EXPECT_EQ(g.m_iCheckWidth, 21);
    EXPECT_EQ(g.m_iEmpWidth, 120);
    EXPECT_EQ(g.m_rcCorner, (Rect{0, 0, 49, 46}));
    EXPECT_EQ(g.m_rcLineNos, (Rect{0, 46, 49, 400}));
    EXPECT_EQ(g.m_rcEmployees, (Rect{49, 46, 169, 400}));
    EXPECT_EQ(g.m_rcHeader, (Rect{169, 0, 600, 46}));
    EXPECT_EQ(g.m_rcMapStrip, (Rect{190, 28, 600, 44}));
    EXPECT_EQ(g.m_rcCells, (Rect{169, 46, 600, 400}));
    EXPECT_EQ(g.m_rcChecks, (Rect{169, 46, 190, 400}));
    // The 410 pixels right of the check boxes hold three whole columns of 105 and part of a
    // fourth, which counts too. The 354 pixels below the header band hold 15 whole rows of 23, and
    // the cut-off row is not counted.
    EXPECT_EQ(g.m_iVisibleCols, 4);
    EXPECT_EQ(g.m_iVisibleRows, 15);
    EXPECT_EQ(g.m_bVScroll, 0);
    EXPECT_EQ(g.m_bHScroll, 0);
}

TEST_F(LayoutTest, BothBarsTakeTheirThicknessOffTheDataArea) {
    const GridState& g = layout(600, 400, 16, 7, 100, 8);
    EXPECT_EQ(g.m_bVScroll, -1);
    EXPECT_EQ(g.m_bHScroll, -1);
    EXPECT_EQ(g.m_rcCells, (Rect{169, 46, 582, 382}));
    EXPECT_EQ(g.m_rcChecks.bottom, 400) << "the check-box column keeps its bottom";
    EXPECT_EQ(g.m_iVisibleCols, 4) << "counts are taken before the bars";
    EXPECT_EQ(g.m_iVisibleRows, 15);
}

TEST_F(LayoutTest, RowHeightIsMadeEvenAboveTheCheckBox) {
    // The expected heights fit one and a half times the font height, truncated, less one where the
    // excess over the 13-pixel check box is odd: 15 gives 22, which leaves 9, so 21. Height 7
    // gives 10, lower than the box, and stays.
    const std::pair<int32_t, int32_t> cases[] = {{10, 15}, {13, 19}, {15, 21}, {7, 10}, {16, 23}};
    for (auto [fontHeight, rowHeight] : cases)
        EXPECT_EQ(layout(600, 400, fontHeight, 7).m_iRowHeight, rowHeight) << "font height " << fontHeight;
}

TEST_F(LayoutTest, HeightsAroundTheHeaderBand) {
    EXPECT_EQ(layout(600, 46 + 23, 16, 7).m_iVisibleRows, 1);
    const GridState& g = layout(600, 30, 16, 7);
    EXPECT_EQ(g.m_rcCells.top, 46);
    EXPECT_EQ(g.m_rcCells.bottom, 46) << "a data area of height 0";
    EXPECT_EQ(g.m_iVisibleRows, 0);
    EXPECT_EQ(g.m_bVScroll, -1) << "with no file, only a zero row count needs the bar";
}

TEST_F(LayoutTest, ExactFitOfColumns) {
    // 49 + 120 + 21 + 3 x 105: three whole columns, and the cut-off one counts.
    EXPECT_EQ(layout(505, 400, 16, 7, 0, 3).m_iVisibleCols, 4);
    // The state still holds the three-column layout from the call above. Three columns stay below
    // the count of 4, while a fourth reaches it and needs the bar.
    EXPECT_EQ(state.m_bHScroll, 0);
    EXPECT_EQ(layout(505, 400, 16, 7, 0, 4).m_bHScroll, -1);
}

TEST_F(LayoutTest, NarrowControl) {
    const GridState& g = layout(100, 400, 16, 7);
    EXPECT_EQ(g.m_rcCells.left, 169);
    EXPECT_EQ(g.m_rcCells.right, 100) << "right edge left of the left edge";
    // No room is left for columns: (100 - 190) / 105 truncates to 0, and the cut-off column adds
    // one.
    EXPECT_EQ(g.m_iVisibleCols, 1);
    EXPECT_EQ(g.m_bHScroll, 0);
}

TEST_F(LayoutTest, ZeroMetricsKeepTheCountsOfTheLastLayout) {
    layout(600, 400, 16, 7);
    const test::ExpectFaults zeroMetrics{"division by zero"};
    const GridState& g = layout(600, 400, 0, 0);
    EXPECT_EQ(g.m_iRowHeight, 0);
    EXPECT_EQ(g.m_iColWidth, 0);
    EXPECT_EQ(g.m_iVisibleRows, 15) << "division by zero abandons that step only";
    EXPECT_EQ(g.m_iVisibleCols, 4);
    EXPECT_EQ(g.m_rcCells, (Rect{120, 0, 600, 400})) << "the later steps still ran";
}

TEST_F(LayoutTest, ResizeLaysOutAgainFromScratch) {
    layout(600, 400, 16, 7, 100, 8);
    // Nothing calls LayoutRectangles() here: the resize alone must bring the new layout, with the
    // counts of 100 and 8 kept.
    host.resize(1000, 3000);
    const GridState& g = state;
    EXPECT_EQ(g.m_bVScroll, 0) << "128 rows fit";
    EXPECT_EQ(g.m_bHScroll, -1) << "8 columns visible, the eighth cut off";
    EXPECT_EQ(g.m_rcCells, (Rect{169, 46, 1000, 3000 - 18}));
}

}  // namespace
}  // namespace marlwick
