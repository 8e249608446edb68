#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "platform/locale/NumberFormat.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

TEST(NumberFormat, LocaleSeparators) {
    const auto c = NumberFormat::fromLocale("C");
    EXPECT_EQ(c.decimal, ".");
    EXPECT_EQ(c.grouping, ",") << "the C locale has no grouping separator of its own";
    const auto unknown = NumberFormat::fromLocale("xx_NOWHERE.UTF-8");
    EXPECT_EQ(unknown.decimal, ".");
    EXPECT_EQ(unknown.grouping, ",");
    // Three characters with a zero in the middle; cut at the zero, the name would read as "C".
    EXPECT_EQ(NumberFormat::fromLocale(std::string("C\0x", 3)).decimal, ".");
}

struct ParseCase {
    const char* text;
    std::optional<int64_t> units;
};

TEST(NumberFormat, ParsesAmounts) {
    const NumberFormat english{".", ","};
    // The limits follow from the 64-bit count: 922337203685477.5807 is INT64_MAX, and the negative
    // side reaches one unit further. 922337203685477.58075 ends in half a unit, and its even
    // neighbour is one past the maximum. The grouping cases refuse a separator at either end,
    // doubled, or after the decimal point.
    const std::vector<ParseCase> cases = {
        {"1234.5", 12345000},
        {"  1,234.50  ", 12345000},
        {"\t-3.25\n", -32500},
        {"+7", 70000},
        {"- 7", -70000},
        {".5", 5000},
        {"5.", 50000},
        {"1,000,000", 10000000000},
        {"12,34,567", 12345670000},  // grouping positions are not checked
        {"0.00005", 0},              // half to even: 0
        {"0.00015", 2},              // half to even: 2
        {"0.000051", 1},             // above half
        {"-0.00005", 0},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.5808", std::nullopt},
        {"922337203685477.58075", std::nullopt},  // rounds out of range
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"12 USD", std::nullopt},
        {"abc", std::nullopt},
        {",5", std::nullopt},
        {"5,", std::nullopt},
        {"1,,000", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1e3", std::nullopt},
        {"(5)", std::nullopt},
        {"--5", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parseCurrency(c.text, english);
        if (c.units) {
            // Stops the test when there is no value, since the next line reads through got.
            ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(got->units, *c.units) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"' << " gave " << (got ? got->units : 0);
        }
    }
}

TEST(NumberFormat, OtherSeparators) {
    const NumberFormat german{",", "."};
    EXPECT_EQ(parseCurrency("1.234,50", german)->units, 12345000);
    // The comma is the decimal point here, so the full stop is a grouping separator coming after
    // it and the text is refused.
    EXPECT_FALSE(parseCurrency("1,234.50", german).has_value());
    // A multi-byte grouping separator (narrow no-break space).
    const NumberFormat french{",", "\xE2\x80\xAF"};
    // The literal is in two pieces because a hex escape takes in the hex digits that follow it and
    // would swallow 234.
    EXPECT_EQ(parseCurrency("1\xE2\x80\xAF" "234,5", french)->units, 12345000);
}

struct LocaleCase {
    std::string name;
    bool found;
};

// The host learns whether the locale it asked for exists: the C and POSIX
// locales are on every system, a made-up name on none. A name that is not
// found leaves the separators as they were (here a comma decimal point set
// on the container), a found one replaces them.
TEST(NumberFormat, TheHostSeesWhetherItsLocaleWasFound) {
    const std::vector<LocaleCase> cases = {
        {"C", true},
        {"POSIX", true},
        {"C.UTF-8", true},
        {"", true},  // the environment's
        {"xx_YY.UTF-8", false},
        {"de_DE.NO-SUCH-CODESET", false},
        {std::string("C\0x", 3), false},
    };
    test::TempDir dir;
    // One cell for each format: with a decimal comma the first reads as 1234.5, with a decimal
    // point the second does.
    const std::string file = dir.write("amounts.txt", "1.234,5\t1,234.5");
    const NumberFormat comma{",", "."};
    const int64_t commaFirst = 12345000;
    // The environment's locale differs between machines, so its separators are asked for and not
    // written down.
    const NumberFormat environment = NumberFormat::fromLocale("");
    for (const LocaleCase& c : cases) {
        HeadlessHost host(600, 400);
        ASSERT_TRUE(host.control().OpenFile(file, eTabFormat));
        TabulonAccess::container(host).setNumberFormat(comma);
        // Shows that the comma format is in force before the locale call, so the same value
        // afterwards means it was kept.
        ASSERT_EQ(host.control().GetCellValue(0, 0).units, commaFirst);

        EXPECT_EQ(host.setNumberLocale(c.name), c.found) << '"' << c.name << '"';
        const NumberFormat& now = TabulonAccess::container(host).numberFormat();
        if (!c.found) {
            EXPECT_EQ(now.decimal, ",") << '"' << c.name << "\" kept the format it had";
            EXPECT_EQ(now.grouping, ".") << '"' << c.name << '"';
            EXPECT_EQ(host.control().GetCellValue(0, 0).units, commaFirst) << '"' << c.name << '"';
        } else if (c.name.empty()) {
            EXPECT_EQ(now.decimal, environment.decimal);
            EXPECT_EQ(now.grouping, environment.grouping);
        } else {
            EXPECT_EQ(now.decimal, ".") << '"' << c.name << '"';
            EXPECT_EQ(now.grouping, ",") << '"' << c.name << '"';
            // Column 1 gives this amount only with the point format; under the comma format its
            // full stop would follow the decimal point.
            EXPECT_EQ(host.control().GetCellValue(0, 1).units, 12345000) << '"' << c.name << '"';
        }
    }
}

}  // namespace
}  // namespace marlwick
