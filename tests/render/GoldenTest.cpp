// Whole scenes compared with stored pictures in tests/golden/.
//
// Outside the rectangles that text is drawn into (cells, titles, mapping
// names, line numbers, employee names, all known from the layout) every pixel
// must match exactly. Inside each of them at most a small share may differ,
// so that a font library that places a glyph pixel differently does not break
// the comparison, while a missing or misplaced text still does.
//
// To write the pictures again after a deliberate change of the drawing, run
//     MARLWICK_UPDATE_GOLDEN=1 marlwick_tests --gtest_filter='GoldenTest.*'
// and look at each PNG before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/Png.h"
#include "state/GridState.h"
#include "support/PaintFixture.h"

namespace marlwick::test {
namespace {

// Share of a text rectangle's pixels that may differ from the stored picture.
constexpr double kTextTolerance = 0.10;

bool updating() {
    const char* value = std::getenv("MARLWICK_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

std::string goldenPath(const std::string& name) { return std::string(MARLWICK_SOURCE_DIR) + "/tests/golden/" + name + ".png"; }

class GoldenTest : public PaintFixture {
protected:
    GoldenTest() {
        // The colours a person sees by default, not the test background.
        container.drawing().setBackColor(0x8000000F);
    }

    // Where the grid draws text for the state as it is now.
    std::vector<Rect> textRects() const {
        std::vector<Rect> rects;
        const int32_t rows = std::min(g.m_iVisibleRows, g.m_iRows - g.m_iTopRow) + 1;
        const int32_t cols = std::min(g.m_iVisibleCols, g.m_iCols - g.m_iLeftCol);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t top = g.m_rcCells.top + r * g.m_iRowHeight;
            rects.push_back({g.m_rcLineNos.left + 2, top + 1, g.m_rcLineNos.right, top + 1 + g.m_iRowHeight});
            rects.push_back({g.m_rcEmployees.left + 2, top + 1, g.m_rcEmployees.right - 14, top + 1 + g.m_iRowHeight});
            if (g.m_iRows == 0 && g.m_iCols == 0) continue;
            for (int32_t c = 0; c < cols; ++c) {
                const int32_t left = g.m_rcCells.left + g.m_iCheckWidth + c * g.m_iColWidth + 2;
                rects.push_back({left, top + 1, left + g.m_iColWidth, top + 1 + g.m_iRowHeight});
            }
        }
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t left = g.m_rcHeader.left + g.m_iCheckWidth + c * g.m_iColWidth;
            rects.push_back({left, g.m_rcHeader.top, left + g.m_iColWidth, g.m_rcMapStrip.top});
            rects.push_back({left + 2, g.m_rcMapStrip.top, left + g.m_iColWidth - 13, g.m_rcMapStrip.bottom});
        }
        return rects;
    }

    void expectMatchesGolden(const std::string& name) {
        const Image picture = host.snapshot();
        const std::string path = goldenPath(name);
        if (updating()) {
            ASSERT_TRUE(picture.savePng(path)) << path;
            return;
        }
        const std::optional<PixelBuffer> golden = loadPng(path);
        ASSERT_TRUE(golden.has_value()) << path << " is missing: run with MARLWICK_UPDATE_GOLDEN=1 to write it";
        ASSERT_EQ(golden->width(), picture.width());
        ASSERT_EQ(golden->height(), picture.height());

        const std::vector<Rect> rects = textRects();
        std::vector<int64_t> differing(rects.size(), 0);
        int64_t exactFailures = 0;
        for (int32_t y = 0; y < picture.height(); ++y) {
            for (int32_t x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == golden->pixel(x, y)) continue;
                std::size_t i = 0;
                while (i < rects.size() && !rects[i].contains({x, y})) ++i;
                if (i < rects.size()) {
                    ++differing[i];
                } else if (++exactFailures <= 5) {
                    ADD_FAILURE() << name << ": (" << x << ", " << y << ") outside any text differs: 0x" << std::hex
                                  << picture.pixel(x, y) << " instead of 0x" << golden->pixel(x, y);
                }
            }
        }
        EXPECT_EQ(exactFailures, 0) << name << ": pixels outside the text rectangles that differ";
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            const int64_t area = std::max<int64_t>(
                1, (std::min(r.right, picture.width()) - std::max(r.left, 0)) *
                       int64_t{std::min(r.bottom, picture.height()) - std::max(r.top, 0)});
            EXPECT_LE(static_cast<double>(differing[i]), kTextTolerance * static_cast<double>(area))
                << name << ": text rectangle (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                << ") differs in " << differing[i] << " of " << area << " pixels";
        }
    }
};

TEST_F(GoldenTest, EmptyControl) {
    grid.Refresh();
    expectMatchesGolden("empty");
}

TEST_F(GoldenTest, HeaderLineMappingsAndMatchedEmployees) {
    load("Works No,Employee,Amount,Department\r\n"
         "W7,\"Smith, Mary\",\"1,250.00\",Accounts\r\n"
         "W9,Tom Brown,310.50,Warehouse and Dispatch\r\n"
         "W4,Unknown Person,12.00,Sales\r\n"
         "W12,Siobhan O'Connor-Fitzgerald,99.99,\r\n"
         "W7,\"Smith, Mary\",0.00,Accounts\r\n",
         eCommaFormat);
    grid.HasHeaders(true);
    grid.SetMapList("Works No,Employee Name,PPS No,Amount,Department");
    grid.SetEmpList("G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X\r\n"
                    "G3\tSiobhan O'Connor-Fitzgerald\tW12\t1111111A");
    grid.SetAllFieldMappings("Works No\tEmployee Name\tAmount\t(Ignore)");
    grid.MatchWith(eWorksNo);
    g.m_bChecked[3] = kFalse;
    grid.Refresh();
    expectMatchesGolden("mapped");
}

TEST_F(GoldenTest, ScrolledWithBothBars) {
    std::string file;
    for (int32_t r = 0; r < 200; ++r) {
        for (int32_t c = 0; c < 10; ++c) file += (c ? "\t" : "") + std::string("line ") + std::to_string(r + 1) + " col " + static_cast<char>('A' + c);
        file += "\r\n";
    }
    load(file);
    grid.Refresh();
    container.VScroll1().Value(120);
    container.HScroll1().Value(3);
    ASSERT_EQ(g.m_iTopRow, 120);
    ASSERT_EQ(g.m_iLeftCol, 3);
    expectMatchesGolden("scrolled");
}

}  // namespace
}  // namespace marlwick::test
