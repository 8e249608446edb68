// A paint pass over broken state draws what it can, releases every drawing
// object it made, and always reaches its last step (the square between the
// bars); setting the bars over the same state completes too.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "interaction/ScrollBars.h"
#include "state/GridState.h"
#include "support/FaultWatch.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

// Paints a full scene, first sound and then with its state broken in one way at a time, and checks
// what must hold after every pass: no drawing object is left over and the scroll bars stand where
// the state's flags want them. The parameterised test runs once for each entry of kBroken. It
// loads the scene, applies the break, misplaces the bars, counts the live GDI objects and only
// then refreshes, so that a difference afterwards comes from the pass. Another test checks that
// the surface keeps its selected pen and brush.
const char* const kEmployees = "G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X";

class PaintFailureTest : public PaintFixture {
protected:
    // 40 lines of 8 columns with a header line, mapped, matched and checked:
    // every drawing step has something to draw, and both bars are needed.
    void loadFullScene() {
        std::string file = "Works No\tName\tAmount\tD\tE\tF\tG\tH\r\n";
        // Odd lines carry W7 and even ones W9, both in kEmployees, so that every data line has an
        // employee to match. With the header line this makes 40 lines.
        for (int32_t i = 1; i < 40; ++i) file += (i % 2 ? "W7" : "W9") + std::string("\tx\t1.00\td\te\tf\tg\th\r\n");
        load(file);
        grid.HasHeaders(true);
        grid.SetEmpList(kEmployees);
        grid.SetMapList("Works No,Employee Name,Amount");
        grid.SetAllFieldMappings("Works No\tEmployee Name\tAmount");
        // Comes last, since it pairs the lines with the employee list and the Works No mapping set
        // above.
        grid.MatchWith(eWorksNo);
    }

    // Moves both bars away from where setting them puts them, so that
    // finding them in place proves the set-up ran to its end.
    void misplaceBars() {
        container.VScroll1().Left(3);
        // Visibility is set to the opposite of what the flag asks for, so a pass that stops early
        // fails the check whether the bar is needed or not.
        container.VScroll1().Visible(g.m_bVScroll == 0);
        container.HScroll1().Top(3);
        container.HScroll1().Visible(g.m_bHScroll == 0);
    }
    void expectBarsConfigured() {
        EXPECT_EQ(container.VScroll1().Visible(), g.m_bVScroll != 0);
        EXPECT_EQ(container.HScroll1().Visible(), g.m_bHScroll != 0);
        // Only a bar that is needed has its position checked; the expected place is its 18 pixels
        // of thickness in from the far edge of the 600 x 400 client area.
        if (g.m_bVScroll != 0) {
            EXPECT_EQ(container.VScroll1().Left(), 600 - 18);
        }
        if (g.m_bHScroll != 0) {
            EXPECT_EQ(container.HScroll1().Top(), 400 - 18);
        }
    }
};

TEST_F(PaintFailureTest, APassReleasesEverythingItCreates) {
    loadFullScene();
    ASSERT_TRUE(g.m_bVScroll != 0 && g.m_bHScroll != 0);
    // Counted after loading, so that objects the control keeps from the set-up are not mistaken
    // for ones the pass left behind.
    const GdiLiveCounts before = gdiLiveCounts();
    grid.Refresh();
    EXPECT_EQ(gdiLiveCounts(), before);
    host.snapshot();
    EXPECT_EQ(gdiLiveCounts(), before) << "drawing the child windows releases its objects too";
}

TEST_F(PaintFailureTest, APassLeavesTheSurfacePenAndBrushAsItFoundThem) {
    loadFullScene();
    const HDC dc = container.hDC();
    const HGDIOBJ pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    const HGDIOBJ brush = CreateSolidBrush(RGB(255, 0, 0));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (const int32_t colWidth : {105, INT_MAX / 2}) {  // sound, then failing steps
        g.m_iColWidth = colWidth;
        std::optional<ExpectFaults> failing;
        if (colWidth != 105) failing.emplace("overflow");
        grid.Refresh();
        EXPECT_EQ(SelectObject(dc, pen), pen) << "column width " << colWidth;
        EXPECT_EQ(SelectObject(dc, brush), brush) << "column width " << colWidth;
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

struct BrokenState {
    const char* name;
    std::function<void(GridState&)> breakIt;
    // What must still be drawn; may be empty.
    std::function<void(const Image&)> stillDrawn;
    // The faults the pass meets, each by a part of its message.
    std::vector<const char*> faults;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const BrokenState& state, std::ostream* out) { *out << state.name; }

// Grid lines computed from broken counts may cross the frames, so what is
// looked for is the arrows, drawn last in their cells.
void titlesStillDrawn(const Image& picture) {
    EXPECT_TRUE(framed(picture, Rect{0, 0, 49, 46})) << "the pass's first step";
    // The first mapping box spans x 192 to 293 and starts at y 28; its arrow starts 11 pixels in
    // from the right and one down, at (282, 29).
    EXPECT_TRUE(drawnAt(picture, 282, 29, resourcePixels("#103"))) << "the first mapping box's arrow";
}
void sideRowStillDrawn(const Image& picture) {
    EXPECT_TRUE(framed(picture, Rect{0, 0, 49, 46})) << "the pass's first step";
    // The employee column ends at x 169 and its first row starts at y 46; the arrow stands 14
    // pixels in and 2 down, at (155, 48).
    EXPECT_TRUE(drawnAt(picture, 155, 48, resourcePixels("#103"))) << "the first employee cell's arrow";
}

// Every count, position, size and region of the layout at one value.
void setEverything(GridState& g, int32_t v) {
    // The scroll-bar flags are left out on purpose of this list: expectBarsConfigured() reads them
    // to know where the bars belong.
    g.m_iRows = g.m_iCols = g.m_iTopRow = g.m_iLeftCol = v;
    g.m_iVisibleRows = g.m_iVisibleCols = g.m_iRowHeight = g.m_iColWidth = v;
    g.m_iCheckWidth = g.m_iTextMarginX = g.m_iTextMarginY = v;
    g.m_rcCells = g.m_rcHeader = g.m_rcEmployees = g.m_rcLineNos = g.m_rcMapStrip = Rect{v, v, v, v};
}

// What the broken states make the pass meet: a position past 32 bits.
constexpr const char* kOverflow = "overflow";

const BrokenState kBroken[] = {
    {"top row beyond the rows", [](GridState& g) { g.m_iTopRow = 500; }, titlesStillDrawn, {}},
    {"negative top row", [](GridState& g) { g.m_iTopRow = -3; }, sideRowStillDrawn, {}},
    {"largest top row", [](GridState& g) { g.m_iTopRow = INT_MAX; }, titlesStillDrawn, {}},
    {"smallest top row", [](GridState& g) { g.m_iTopRow = INT_MIN; }, titlesStillDrawn, {kOverflow}},
    {"left column beyond the columns", [](GridState& g) { g.m_iLeftCol = 1000; }, sideRowStillDrawn, {}},
    {"negative left column", [](GridState& g) { g.m_iLeftCol = -2; }, sideRowStillDrawn, {}},
    {"huge row counts",
     [](GridState& g) {
         g.m_iRows = INT_MAX - 1;
         g.m_iVisibleRows = INT_MAX - 1;
     },
     titlesStillDrawn, {}},
    {"huge column counts",
     [](GridState& g) {
         g.m_iCols = INT_MAX - 1;
         g.m_iVisibleCols = INT_MAX - 1;
     },
     sideRowStillDrawn, {}},
    {"largest counts",
     [](GridState& g) {
         g.m_iRows = g.m_iCols = INT_MAX;
         g.m_iVisibleRows = g.m_iVisibleCols = INT_MAX;
     },
     {},
     {kOverflow}},
    {"negative counts",
     [](GridState& g) {
         g.m_iRows = -5;
         g.m_iCols = -3;
         g.m_iVisibleRows = -2;
         g.m_iVisibleCols = -7;
     },
     {},
     {}},
    {"mapping array shorter than the columns", [](GridState& g) { g.m_strMappings.resize(1); }, titlesStillDrawn, {}},
    {"no mapping array", [](GridState& g) { g.m_strMappings.clear(); }, titlesStillDrawn, {}},
    {"no employee table", [](GridState& g) { g.m_strEmployees = EmployeeTable(); }, sideRowStillDrawn, {}},
    {"matches beyond the employees", [](GridState& g) { g.m_iEmpMatch.assign(g.m_iEmpMatch.size(), 99); },
     sideRowStillDrawn, {}},
    {"per-line arrays shorter than the lines",
     [](GridState& g) {
         g.m_bChecked.resize(2);
         g.m_iEmpMatch.resize(2);
     },
     sideRowStillDrawn, {}},
    {"no cell table", [](GridState& g) { g.m_strCells = CellTable(); }, sideRowStillDrawn, {}},
    {"row height 0", [](GridState& g) { g.m_iRowHeight = 0; }, titlesStillDrawn, {}},
    {"negative row height", [](GridState& g) { g.m_iRowHeight = -23; }, titlesStillDrawn, {}},
    {"column width 0", [](GridState& g) { g.m_iColWidth = 0; }, sideRowStillDrawn, {}},
    {"column width that overflows", [](GridState& g) { g.m_iColWidth = INT_MAX / 2; }, sideRowStillDrawn,
     {kOverflow}},
    {"row height that overflows", [](GridState& g) { g.m_iRowHeight = INT_MAX / 2; }, titlesStillDrawn,
     {kOverflow}},
    {"text insets that overflow",
     [](GridState& g) {
         g.m_iTextMarginX = INT_MAX;
         g.m_iTextMarginY = INT_MAX;
     },
     [](const Image& picture) {
         titlesStillDrawn(picture);
         EXPECT_TRUE(filledWith(picture, Rect{1, 1, 48, 45}, kBack)) << "no arrow lands anywhere else";
     },
     {kOverflow}},
    {"data area at the limits", [](GridState& g) { g.m_rcCells = Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}; },
     [](const Image& picture) { EXPECT_EQ(picture.pixel(20, 20), kWhite) << "whitened, over the corner too"; },
     {}},
    {"everything at the largest value", [](GridState& g) { setEverything(g, INT_MAX); }, {}, {kOverflow}},
    {"everything at the smallest value", [](GridState& g) { setEverything(g, INT_MIN); }, {}, {kOverflow}},
};

class BrokenStateTest : public PaintFailureTest, public ::testing::WithParamInterface<BrokenState> {};

TEST_P(BrokenStateTest, DrawsWhatItCanAndReachesTheBars) {
    loadFullScene();
    GetParam().breakIt(g);
    const GdiLiveCounts before = gdiLiveCounts();
    std::deque<ExpectFaults> expected;
    for (const char* fault : GetParam().faults) expected.emplace_back(fault);
    grid.Refresh();
    EXPECT_EQ(gdiLiveCounts(), before) << "objects left behind";
    EXPECT_TRUE(filledWith(surfaceOnly(), Rect{582, 382, 600, 400}, kGridGrey)) << "the square between the bars";
    if (GetParam().stillDrawn) GetParam().stillDrawn(host.snapshot());
    misplaceBars();
    ConfigureScrollBars(g, container);
    expectBarsConfigured();
}

// Builds the suffix of the test's name, for which GoogleTest accepts only letters, digits and
// underscores. "per-line arrays shorter than the lines" becomes PerLineArraysShorterThanTheLines.
std::string caseName(const ::testing::TestParamInfo<BrokenState>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c; ++c) {
        if (*c == ' ' || *c == '-') {
            upper = true;
        } else {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Paint, BrokenStateTest, ::testing::ValuesIn(kBroken), caseName);

}  // namespace
}  // namespace marlwick::test
