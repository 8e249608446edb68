// Values as the host writes them: amounts as exact decimals, script results
// by their type.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "host/ValueText.h"

namespace marlwick::host {
namespace {

// Checks the text written for currency amounts and for script results of each type. Amounts are
// held in ten-thousandths, so 184000 units read 18.4. The extremes must keep every digit, which a
// double could not, and the minimum has no positive int64 counterpart.
TEST(ValueTextTest, AmountsAreExactDecimalsWithoutTrailingZeros) {
    struct Case {
        int64_t units;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {13200000, "1320"},
        {184000, "18.4"},
        {5, "0.0005"},
        {-5, "-0.0005"},
        {-30005, "-3.0005"},
        {10001, "1.0001"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimalText(Currency{c.units}), c.text) << c.units;
}

TEST(ValueTextTest, ScriptResultsByType) {
    // An empty variant gives no text, while null is spelled out.
    EXPECT_EQ(variantText(Variant()), "");
    EXPECT_EQ(variantText(Variant::null()), "null");
    EXPECT_EQ(variantText(Variant(true)), "true");
    EXPECT_EQ(variantText(Variant(false)), "false");
    EXPECT_EQ(variantText(Variant(int16_t{-7})), "-7");
    EXPECT_EQ(variantText(Variant(int32_t{-2147483647 - 1})), "-2147483648");
    // Widened to double this would read 0.10000000149, so floats need their own shortest form.
    EXPECT_EQ(variantText(Variant(0.1f)), "0.1");
    EXPECT_EQ(variantText(Variant(2.5)), "2.5");
    EXPECT_EQ(variantText(Variant(Currency{184000})), "18.4");
    // Strings come out raw, without quotes or escapes.
    EXPECT_EQ(variantText(Variant("a\nb")), "a\nb");
}

}  // namespace
}  // namespace marlwick::host
