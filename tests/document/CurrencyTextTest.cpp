// A cell read as an amount, against the plain rule it keeps: trim the
// spaces, remove every "$", then every "£" in what is left, then every "€"
// in what is left of that, and read the rest digit by digit. The reading
// takes shortcuts (one pass over whole UTF-8 characters, no copy of a text
// without symbols, the digits summed as they are read); texts made of the
// symbols, their bytes apart, other characters and amounts' characters
// must read the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/CurrencyText.h"

namespace marlwick {
namespace {

void removeAll(std::string& s, std::string_view what) {
    std::size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) s.erase(at, what.size());
}

std::string plainWithoutSymbols(std::string_view text) {
    std::string s(text);
    removeAll(s, "$");
    removeAll(s, "\xC2\xA3");
    removeAll(s, "\xE2\x82\xAC");
    return s;
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s, bool (*drop)(char)) {
    while (!s.empty() && drop(s.front())) s.remove_prefix(1);
    while (!s.empty() && drop(s.back())) s.remove_suffix(1);
    return s;
}

// The reading as plainly as it can be put: the digits collected first, the
// arithmetic after.
std::optional<Currency> plainParse(std::string_view text, const NumberFormat& format) {
    std::string_view s = trim(text, isWhite);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s = trim(s.substr(1), isWhite);
    }
    std::string digits;
    while (!s.empty()) {
        if (isDigit(s.front())) {
            digits.push_back(s.front());
            s.remove_prefix(1);
        } else if (!digits.empty() && s.size() > format.grouping.size() && s.starts_with(format.grouping) &&
                   isDigit(s[format.grouping.size()])) {
            s.remove_prefix(format.grouping.size());
        } else {
            break;
        }
    }
    std::string decimals;
    if (!format.decimal.empty() && s.starts_with(format.decimal)) {
        s.remove_prefix(format.decimal.size());
        while (!s.empty() && isDigit(s.front())) {
            decimals.push_back(s.front());
            s.remove_prefix(1);
        }
    }
    if (!s.empty() || (digits.empty() && decimals.empty())) return std::nullopt;
    std::string all = digits + (decimals + "0000").substr(0, 4);
    uint64_t units = 0;
    for (char c : all) {
        const auto digit = static_cast<uint64_t>(c - '0');
        if (units > (UINT64_MAX - digit) / 10) return std::nullopt;
        units = units * 10 + digit;
    }
    if (decimals.size() > 4) {
        const bool restNonZero = decimals.find_first_not_of('0', 5) != std::string::npos;
        if (decimals[4] > '5' || (decimals[4] == '5' && (restNonZero || (units & 1)))) {
            if (units == UINT64_MAX) return std::nullopt;
            ++units;
        }
    }
    const uint64_t limit = uint64_t{1} << 63;
    if (negative ? units > limit : units >= limit) return std::nullopt;
    return Currency{negative ? static_cast<int64_t>(0 - units) : static_cast<int64_t>(units)};
}

std::optional<Currency> plainCellAmount(std::string_view cell, const NumberFormat& format) {
    const std::string_view trimmed = trim(cell, [](char c) { return c == ' '; });
    if (trimmed.empty()) return std::nullopt;
    return plainParse(plainWithoutSymbols(trimmed), format);
}

// Symbols, their bytes one by one, other characters of two, three and four
// bytes (and their bytes alone), and an amount's characters.
const std::vector<std::string> kPieces = {
    "$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2", "\xA3", "\xE2", "\x82", "\xAC", "\xE2\x82", "\x82\xAC",
    "\xC3\xA9", "\xE2\x80\xAF", "\xF0\x9F\x92\xB6", "\xF0", "\xBF", "0", "1", "5", "9", ".", ",", "-",
    "+", " ", "\t", "x", "12", "0.00005", "99999999999999", "\xC2\xA3" "1,234.5"};

TEST(CurrencyTextTest, ReadingAgreesWithThePlainRuleOnGeneratedTexts) {
    const NumberFormat english;
    const NumberFormat french{",", "\xE2\x80\xAF"};
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(state >> 33);
    };
    std::size_t amounts = 0;
    std::size_t changed = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (std::size_t n = next() % 7; n > 0; --n) text += kPieces[next() % kPieces.size()];
        std::string storage;
        const std::string expected = plainWithoutSymbols(text);
        ASSERT_EQ(std::string(withoutCurrencySymbols(text, storage)), expected) << testing::PrintToString(text);
        changed += expected != text;
        for (const NumberFormat* format : {&english, &french}) {
            const std::optional<Currency> got = readCellAmount(text, *format);
            ASSERT_EQ(got, plainCellAmount(text, *format)) << testing::PrintToString(text);
            amounts += got.has_value();
        }
    }
    // The generated texts reach both sides of each question.
    EXPECT_GT(changed, 1000u);
    EXPECT_GT(amounts, 1000u);
}

// The texts where removing one symbol makes another, which a single pass
// over the bytes would miss or remove too eagerly.
TEST(CurrencyTextTest, SymbolsMadeByARemovalFollowThePlainRule) {
    const std::vector<std::string> texts = {
        "\xC2$\xA3" "5",            // "$" out: a "£" appears, and goes
        "\xE2$\x82\xAC" "5",        // "$" out: a "€" appears, and goes
        "\xE2\x82\xC2\xA3\xAC" "5",  // "£" out: a "€" appears, and goes
        "\xC2\xE2\x82\xAC\xA3" "5",  // "€" out: a "£" appears, and stays
        "\xC2\xC2\xA3\xA3" "5",      // "£" out: a "£" appears before where the search goes on
        "\xE2\x82\xAC\xE2\x82\xAC" "5", "5\xC2\xA3\xC2\xA3", "$\xE2\x82\xAC$1"};
    for (const std::string& text : texts) {
        std::string storage;
        EXPECT_EQ(std::string(withoutCurrencySymbols(text, storage)), plainWithoutSymbols(text))
            << testing::PrintToString(text);
        EXPECT_EQ(readCellAmount(text, NumberFormat{}), plainCellAmount(text, NumberFormat{}))
            << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace marlwick
