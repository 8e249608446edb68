// An amount's one text form: exact for every count, the fewest decimals.
#include "marlwick/Currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace marlwick {
namespace {

TEST(Currency, TextIsTheExactDecimalWithoutTrailingZeros) {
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
        {-10000, "-1"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Currency{c.units}.toText(), c.text) << c.units;
}

}  // namespace
}  // namespace marlwick
