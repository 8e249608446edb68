// Script results as the host prints them, by their type.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/ValueText.h"

namespace marlwick::host {
namespace {

TEST(ValueTextTest, ScriptResultsByType) {
    EXPECT_EQ(variantText(Variant()), "");
    EXPECT_EQ(variantText(Variant::null()), "null");
    EXPECT_EQ(variantText(Variant(true)), "true");
    EXPECT_EQ(variantText(Variant(false)), "false");
    EXPECT_EQ(variantText(Variant(int16_t{-7})), "-7");
    EXPECT_EQ(variantText(Variant(int32_t{-2147483647 - 1})), "-2147483648");
    EXPECT_EQ(variantText(Variant(0.1f)), "0.1");
    EXPECT_EQ(variantText(Variant(2.5)), "2.5");
    EXPECT_EQ(variantText(Variant(Currency{184000})), "18.4");
    EXPECT_EQ(variantText(Variant("a\nb")), "a\nb");
}

}  // namespace
}  // namespace marlwick::host
