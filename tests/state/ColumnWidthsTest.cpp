// Set column widths against a plain array of every column's width: the
// places and the column at every pixel agree, whatever was set and unset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "state/ColumnWidths.h"

namespace marlwick::test {
namespace {

constexpr int32_t kUniform = 10;

struct Reference {
    std::vector<int32_t> widths;  // every column's
    int64_t offset(int32_t col) const {
        int64_t x = 0;
        for (int32_t c = 0; c < col; ++c) x += widths[static_cast<std::size_t>(c)];
        return x;
    }
};

TEST(ColumnWidthsTest, PlacesAndColumnsAgreeWithEveryColumnsWidth) {
    struct Change {
        int32_t col;
        int32_t width;  // below 1: back to the uniform width
    };
    const std::vector<std::vector<Change>> cases = {
        {},
        {{0, 1}},
        {{3, 25}},
        {{3, 25}, {4, 1}, {11, 7}},
        {{3, 25}, {3, 0}},                 // unset again
        {{5, 40}, {2, 3}, {5, 12}, {9, 10}},  // set twice; set to the uniform width
        {{0, 30}, {1, 30}, {2, 30}, {1, -4}, {19, 2}},
    };
    for (const std::vector<Change>& changes : cases) {
        ColumnWidths widths;
        Reference ref{std::vector<int32_t>(20, kUniform)};
        for (const Change& c : changes) {
            widths.set(c.col, c.width);
            ref.widths[static_cast<std::size_t>(c.col)] = c.width < 1 ? kUniform : c.width;
        }
        SCOPED_TRACE(::testing::Message() << changes.size() << " changes, " << widths.entries().size() << " set");
        int32_t narrowest = kUniform;
        for (int32_t col = 0; col < 20; ++col) {
            EXPECT_EQ(widths.width(col, kUniform), ref.widths[static_cast<std::size_t>(col)]) << "column " << col;
            EXPECT_EQ(widths.offset(col, kUniform), ref.offset(col)) << "column " << col;
            narrowest = std::min(narrowest, ref.widths[static_cast<std::size_t>(col)]);
            for (int64_t x = ref.offset(col); x < ref.offset(col + 1); ++x)
                ASSERT_EQ(widths.columnAt(x, kUniform), col) << "pixel " << x;
        }
        EXPECT_EQ(widths.narrowest(kUniform), narrowest);
        EXPECT_EQ(widths.empty(), widths.entries().empty());
    }
}

// Left of column 0 the uniform arithmetic's truncating quotient; far right,
// the columns past the last set one keep the uniform pitch, 64 bits wide.
TEST(ColumnWidthsTest, BeyondBothEnds) {
    ColumnWidths widths;
    widths.set(2, 35);
    EXPECT_EQ(widths.columnAt(-1, kUniform), 0);
    EXPECT_EQ(widths.columnAt(-10, kUniform), -1);
    EXPECT_EQ(widths.offset(-3, kUniform), -30);
    const int64_t farCol = 2'000'000'000;
    EXPECT_EQ(widths.offset(static_cast<int32_t>(farCol), kUniform), farCol * kUniform + 25);
    EXPECT_EQ(widths.columnAt(farCol * kUniform + 25, kUniform), farCol);
    widths.clear();
    EXPECT_TRUE(widths.empty());
    EXPECT_EQ(widths.offset(7, kUniform), 70);
}

}  // namespace
}  // namespace marlwick::test
