#include "platform/locale/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <limits>
#include <string>

namespace marlwick {

std::optional<NumberFormat> NumberFormat::find(std::string_view localeName) {
    NumberFormat format;  // the C default: "." and ","
    const std::string name(localeName);
    // newlocale stops at the first NUL, so a longer name would otherwise be looked up as its
    // leading part.
    if (name.find('\0') != std::string::npos) return std::nullopt;
    locale_t loc = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return std::nullopt;
    const char* radix = ::nl_langinfo_l(RADIXCHAR, loc);
    const char* group = ::nl_langinfo_l(THOUSEP, loc);
    // The returned pointers belong to the locale object, so the strings are copied before it is
    // freed.
    const std::string decimal = radix ? radix : "";
    const std::string grouping = group ? group : "";
    ::freelocale(loc);
    if (!decimal.empty()) format.decimal = decimal;
    // The two separators must differ, or parseCurrency could not tell a group from the decimals.
    if (!grouping.empty() && grouping != format.decimal) {
        format.grouping = grouping;
    } else if (format.decimal == ",") {
        format.grouping.assign(1, '.');  // "," is taken by the decimal point
    }
    return format;
}

NumberFormat NumberFormat::fromLocale(std::string_view localeName) { return find(localeName).value_or(NumberFormat{}); }

namespace {

// Tests plain ASCII, so the result doesn't vary with the process's locale as isspace would.
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimWhite(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

// An empty token counts as no match, and s is left untouched on failure.
bool consume(std::string_view& s, std::string_view token) {
    if (token.empty() || s.substr(0, token.size()) != token) return false;
    s.remove_prefix(token.size());
    return true;
}

}  // namespace

std::optional<Currency> parseCurrency(std::string_view text, const NumberFormat& format) {
    std::string_view s = trimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
        s = trimWhite(s);
    }

    // Exact decimal arithmetic in ten-thousandths, digit by digit as they
    // are read: the whole part, then four decimals (missing ones are
    // zeros); the fifth decimal and those after it decide the rounding, half
    // to even. The magnitude may reach 2^63, the most negative amount.
    constexpr uint64_t kLimit = uint64_t{1} << 63;
    uint64_t units = 0;
    bool overflow = false;
    auto push = [&](unsigned digit) {
        overflow = overflow || __builtin_mul_overflow(units, 10u, &units) || __builtin_add_overflow(units, digit, &units);
    };
    // Whole part: digits, with a grouping separator only between two digits.
    bool wholeDigits = false;
    while (!s.empty()) {
        if (isDigit(s.front())) {
            push(static_cast<unsigned>(s.front() - '0'));
            wholeDigits = true;
            s.remove_prefix(1);
        } else if (wholeDigits && s.size() > format.grouping.size() &&
                   s.substr(0, format.grouping.size()) == format.grouping &&
                   isDigit(s[format.grouping.size()])) {
            s.remove_prefix(format.grouping.size());
        } else {
            break;
        }
    }
    std::size_t decimals = 0;
    int fifth = 0;
    bool restNonZero = false;
    if (consume(s, format.decimal)) {
        for (; !s.empty() && isDigit(s.front()); ++decimals, s.remove_prefix(1)) {
            const int digit = s.front() - '0';
            if (decimals < 4) push(static_cast<unsigned>(digit));
            else if (decimals == 4) fifth = digit;
            else restNonZero = restNonZero || digit != 0;
        }
    }
    if (!s.empty() || (!wholeDigits && decimals == 0)) return std::nullopt;
    for (std::size_t i = decimals; i < 4; ++i) push(0);
    if (fifth > 5 || (fifth == 5 && (restNonZero || (units & 1)))) overflow = overflow || __builtin_add_overflow(units, 1u, &units);
    if (overflow) return std::nullopt;
    if (negative ? units > kLimit : units >= kLimit) return std::nullopt;
    const int64_t value = negative ? static_cast<int64_t>(0 - units) : static_cast<int64_t>(units);
    return Currency{value};
}

}  // namespace marlwick
