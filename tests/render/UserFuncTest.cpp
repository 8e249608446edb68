/*
 * Checks the column lettering and the small rectangle and min/max helpers on plain values, without
 * a fixture or a control.
 */
#include <gtest/gtest.h>

#include <climits>

#include "render/UserFunc.h"

namespace marlwick {
namespace {

using namespace UserFunc;

TEST(UserFunc, ColumnLetters) {
    // There is no zero digit: 26 is Z, 27 starts again at AA, and 702 = 26 * 26 + 26 is ZZ, the
    // last before three letters. Zero and negative numbers give an empty text.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "A"},    {2, "B"},    {25, "Y"},   {26, "Z"},   {27, "AA"},  {28, "AB"},
        {52, "AZ"},  {53, "BA"},  {702, "ZZ"}, {703, "AAA"}, {0, ""},    {-5, ""},
        {INT32_MAX, "FXSHRXW"},
    };
    for (auto [n, letters] : cases) EXPECT_EQ(ColumnLetters(n), letters) << n;
}

TEST(UserFunc, RectSizesGiveZeroOnOverflow) {
    // Reversed edges keep their negative size, 100 - 169 = -69. Only a difference that does not
    // fit in 32 bits becomes 0.
    EXPECT_EQ(RectWidth({169, 0, 100, 0}), -69);
    EXPECT_EQ(RectHeight({0, 46, 0, 400}), 354);
    EXPECT_EQ(RectWidth({INT32_MIN, 0, INT32_MAX, 0}), 0);
    EXPECT_EQ(RectHeight({0, INT32_MAX, 0, INT32_MIN}), 0);
    EXPECT_EQ(MaxLong(-3, 2), 2);
    EXPECT_EQ(MinLong(-3, 2), -3);
}

}  // namespace
}  // namespace marlwick
