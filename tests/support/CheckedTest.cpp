// Checked 32-bit arithmetic and rounding: overflows raise a fault instead of
// wrapping, and rounding is half to even whatever rounding mode the host's
// thread has set.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Geometry.h"
#include "support/Checked.h"
#include "support/HostFixture.h"

namespace marlwick::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The value, or none when the formula raised a fault.
template <class F>
std::optional<int32_t> attempt(F f) {
    try {
        return f();
    } catch (const Fault&) {
        return std::nullopt;
    }
}

// Restores the thread's rounding mode however the test ends.
class RoundingMode {
public:
    // The old mode is read in the initialiser, before the body sets the new one; the other way
    // round the destructor would restore the wrong mode.
    explicit RoundingMode(int mode) : m_previous(std::fegetround()) { std::fesetround(mode); }
    ~RoundingMode() { std::fesetround(m_previous); }
    // A copy would restore the mode a second time, possibly while the original is still meant to
    // hold its own.
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;

private:
    int m_previous;
};

TEST(CheckedTest, RoundsHalfToEvenInEveryRoundingMode) {
    struct Case {
        double in;
        std::optional<int32_t> out;
    };
    // 0.49999999999999994 is the largest double below one half, and adding 0.5 and cutting off
    // would wrongly give 1. At the limits the tie decides: 2147483647.5 goes to the even
    // 2147483648, which does not fit, while -2147483648.5 goes to the even -2147483648, which
    // does.
    const Case cases[] = {
        {0.5, 0},       {1.5, 2},       {2.5, 2},      {-0.5, 0},     {-1.5, -2},     {-2.5, -2},
        {1.2, 1},       {1.7, 2},       {-1.2, -1},    {-1.7, -2},    {22.4, 22},     {2.0, 2},
        {0.49999999999999994, 0},       {4503599627370495.5, std::nullopt},
        {2147483647.4, kMax},           {2147483647.5, std::nullopt},  {-2147483648.5, kMin},
        {-2147483648.6, std::nullopt},  {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // Lives for one pass of the loop, so each mode is undone before the next is set.
        const RoundingMode scoped(mode);
        for (const Case& c : cases)
            EXPECT_EQ(attempt([&] { return roundToInt32(c.in); }), c.out) << c.in << " in rounding mode " << mode;
    }
}

using CheckedInAHost = HostFixture;

TEST_F(CheckedInAHost, RoundingModeDoesNotMoveAColumn) {
    ASSERT_TRUE(tryLoad("a\tb\tc\r\n"));
    grid.SetAllFieldMappings("One\tTwo\tThree");
    // Set after the load, so that only the lookups run in this mode. Rounding up would turn 1.2
    // into column 2, "Three", and 0.5 into column 1, "Two".
    const RoundingMode upward(FE_UPWARD);
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(1.2)), "Two");
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(1.5)), "Three");
    EXPECT_EQ(grid.GetFieldMappingForCol(Variant(0.5)), "One");
}

TEST(CheckedTest, Checked32RaisesWhereItsFormulaWouldOverflow) {
    struct Case {
        const char* formula;
        // A plain function pointer, so the lambdas below may not capture anything. Each calls
        // attempt() itself and reports a fault as an empty optional.
        std::optional<int32_t> (*run)();
        std::optional<int32_t> expected;
    };
    // Division cuts towards zero, so -7 / 2 is -3 and not -4. 65536 * 32768 and min / -1 both come
    // to 2147483648, one more than the largest value.
    const Case cases[] = {
        {"2 + 3 * 4 - 1", [] { return attempt([] { return Checked32(2) + Checked32(3) * 4 - 1; }); }, 13},
        {"-7 / 2", [] { return attempt([] { return Checked32(-7) / 2; }); }, -3},
        {"max + 1", [] { return attempt([] { return Checked32(kMax) + 1; }); }, std::nullopt},
        {"1 + max", [] { return attempt([] { return 1 + Checked32(kMax); }); }, std::nullopt},
        {"min - 1", [] { return attempt([] { return Checked32(kMin) - 1; }); }, std::nullopt},
        {"65536 * 32768", [] { return attempt([] { return Checked32(65536) * 32768; }); }, std::nullopt},
        {"min / -1", [] { return attempt([] { return Checked32(kMin) / -1; }); }, std::nullopt},
        {"5 / 0", [] { return attempt([] { return Checked32(5) / 0; }); }, std::nullopt},
        {"x += max", [] { return attempt([] { Checked32 x = 1; x += kMax; return x; }); }, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.formula;
}

TEST(CheckedTest, RectHelpersMoveEdgesOrRaise) {
    const Rect r{10, 20, 110, 43};
    EXPECT_EQ(r.translated(2, 1), (Rect{12, 21, 112, 44}));
    EXPECT_EQ(r.inset(2, 1, 14, 0), (Rect{12, 21, 96, 43}));
    EXPECT_EQ(r.inset(-1, -1, -1, -1), (Rect{9, 19, 111, 44}));
    EXPECT_THROW(Rect({0, 0, kMax, 10}).translated(1, 0), Fault);
    EXPECT_THROW(Rect({kMin, 0, 0, 10}).inset(-1, 0, 0, 0), Fault);
}

}  // namespace
}  // namespace marlwick::test
