/*
 * Converts a variant to a number, or to a 32-bit integer with halves rounded to the even
 * neighbour. toInt32 answers the integer types and Currency directly and sends the other types
 * through toNumber, then rounds the double. An empty optional means there is no such number: a
 * Null, a text that is not numeric, or a value out of range.
 */
#include "marlwick/Variant.h"
#include "support/Checked.h"

#include <charconv>
#include <cmath>
#include <string>

namespace marlwick {
namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape of a numeric text and hands the number part, without white
// space and without a plus sign, to from_chars (which on its own would also
// take "inf", "nan" and hexadecimal forms).
std::optional<double> parseNumericText(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isWhite(text[b])) ++b;
    while (e > b && isWhite(text[e - 1])) --e;
    std::string number;
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    int digits = 0;
    for (; i < e && isDigit(text[i]); ++i, ++digits) number += text[i];
    if (i < e && text[i] == '.') {
        number += text[i++];
        for (; i < e && isDigit(text[i]); ++i, ++digits) number += text[i];
    }
    // Digits on either side of the point count together, so ".5" and "5." pass while ".", "-" and
    // blank text fail.
    if (digits == 0) return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        number += text[i++];
        if (i < e && (text[i] == '+' || text[i] == '-')) number += text[i++];
        int exponentDigits = 0;
        for (; i < e && isDigit(text[i]); ++i, ++exponentDigits) number += text[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != e) return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number too large or too small for a double is refused here, not clamped.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> roundedInt32(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = roundHalfEven(v);
    // The range is checked after rounding, so 2147483647.4 still fits, and before the cast, which
    // is undefined for values outside it.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

// Ten-thousandths to a whole number, a half to the even neighbour, exactly.
std::optional<int32_t> roundedInt32(Currency c) {
    int64_t whole = c.units / 10000;
    const int64_t rest = c.units % 10000;  // same sign as units
    // 25000 units (2.5) stay at 2, 35000 (3.5) become 4, and -15000 (-1.5) become -2 on the next
    // line.
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0)) ++whole;
    if (rest < -5000 || (rest == -5000 && whole % 2 != 0)) --whole;
    if (whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(whole);
}

}  // namespace

std::optional<double> Variant::toNumber() const {
    switch (type()) {
        case Type::Empty: return 0.0;
        case Type::Null: return std::nullopt;
        case Type::Int16: return std::get<int16_t>(m_value);
        case Type::Int32: return std::get<int32_t>(m_value);
        case Type::Single: return std::get<float>(m_value);
        case Type::Double: return std::get<double>(m_value);
        // True is -1, not 1, and toInt32 passes that on.
        case Type::Bool: return std::get<bool>(m_value) ? -1.0 : 0.0;
        case Type::String: return parseNumericText(std::get<std::string>(m_value));
        case Type::Currency: return std::get<Currency>(m_value).toDouble();
    }
    return std::nullopt;
}

std::optional<int32_t> Variant::toInt32() const {
    switch (type()) {
        case Type::Int16: return std::get<int16_t>(m_value);
        case Type::Int32: return std::get<int32_t>(m_value);
        // Works on the stored units, so no rounding through a double can shift a half.
        case Type::Currency: return roundedInt32(std::get<Currency>(m_value));
        default: break;
    }
    const auto number = toNumber();
    if (!number) return std::nullopt;
    return roundedInt32(*number);
}

}  // namespace marlwick
