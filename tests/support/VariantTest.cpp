/*
 * Pins down how a Variant turns into a number and what it keeps of its type. One table drives both
 * conversions, so each row shows the double and the rounded 32-bit result of the same value side
 * by side. The second test covers type selection by constructor argument, text access and
 * equality.
 */
#include "marlwick/Variant.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace marlwick {
namespace {

// An empty optional means the conversion must refuse the value, which is distinct from yielding 0.
struct Case {
    Variant value;
    std::optional<double> number;
    std::optional<int32_t> int32;
};

TEST(Variant, ConversionsFollowTheAutomationRules) {
    const std::optional<double> no;
    const std::optional<int32_t> none;
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Currency counts
    // ten-thousandths, so -25001 is -2.5001, just past the half, and gives -3. 3e9 is a valid
    // double but exceeds int32_t, so only the second result is empty. Text must be a number from
    // end to end, blanks around it aside.
    const Case cases[] = {
        {Variant(), 0.0, 0},
        {Variant::null(), no, none},
        {Variant(int16_t{-7}), -7.0, -7},
        {Variant(int32_t{INT32_MIN}), -2147483648.0, INT32_MIN},
        {Variant(2.5f), 2.5, 2},
        {Variant(3.5), 3.5, 4},
        {Variant(-2.5), -2.5, -2},
        {Variant(1.4), 1.4, 1},
        {Variant(3e9), 3e9, none},
        {Variant(true), -1.0, -1},
        {Variant(false), 0.0, 0},
        {Variant(Currency{25000}), 2.5, 2},
        {Variant(Currency{35000}), 3.5, 4},
        {Variant(Currency{-25000}), -2.5, -2},
        {Variant(Currency{-25001}), -2.5001, -3},
        {Variant("12"), 12.0, 12},
        {Variant(" \t-12.5 "), -12.5, -12},
        {Variant("+5"), 5.0, 5},
        {Variant(".5"), 0.5, 0},
        {Variant("5."), 5.0, 5},
        {Variant("1e3"), 1000.0, 1000},
        {Variant("2.5E-1"), 0.25, 0},
        {Variant(""), no, none},
        {Variant("abc"), no, none},
        {Variant("12abc"), no, none},
        {Variant("1,000"), no, none},
        {Variant("-"), no, none},
        {Variant("."), no, none},
        {Variant("1e"), no, none},
        {Variant("inf"), no, none},
        {Variant("nan"), no, none},
        {Variant("0x10"), no, none},
        {Variant("1e999"), no, none},
        {Variant("- 5"), no, none},
    };
    for (const Case& c : cases) {
        const std::string label = c.value.asString() ? "\"" + *c.value.asString() + "\"" : std::to_string(int(c.value.type()));
        EXPECT_EQ(c.value.toNumber(), c.number) << label;
        EXPECT_EQ(c.value.toInt32(), c.int32) << label;
    }
    // NaN never equals itself, so a table row could not match its toNumber result; only the
    // integer conversion is checked.
    EXPECT_EQ(Variant(std::numeric_limits<double>::quiet_NaN()).toInt32(), none);
    EXPECT_EQ(Variant(-std::numeric_limits<double>::infinity()).toInt32(), none);
}

TEST(Variant, KeepsItsTypeAndText) {
    EXPECT_EQ(Variant().type(), Variant::Type::Empty);
    EXPECT_EQ(Variant::null().type(), Variant::Type::Null);
    EXPECT_EQ(Variant(int16_t{1}).type(), Variant::Type::Int16);
    EXPECT_EQ(Variant(1).type(), Variant::Type::Int32);
    EXPECT_EQ(Variant(1.0f).type(), Variant::Type::Single);
    EXPECT_EQ(Variant(1.0).type(), Variant::Type::Double);
    EXPECT_EQ(Variant(true).type(), Variant::Type::Bool);
    // Without a constructor taking a character pointer, the built-in pointer-to-bool conversion
    // would win over one to a string class.
    EXPECT_EQ(Variant("x").type(), Variant::Type::String) << "a literal is a text, not a boolean";
    EXPECT_EQ(Variant(Currency{1}).type(), Variant::Type::Currency);
    EXPECT_EQ(*Variant(std::string_view("Tom Brown")).asString(), "Tom Brown");
    EXPECT_EQ(Variant(1).asString(), nullptr);
    EXPECT_EQ(Variant("1"), Variant(std::string("1")));
    // Equality includes the type: the text "1" and the integer 1 differ, as do Empty and Null.
    EXPECT_NE(Variant("1"), Variant(1));
    EXPECT_NE(Variant(), Variant::null());
}

}  // namespace
}  // namespace marlwick
