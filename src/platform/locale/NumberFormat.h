#pragma once
// Locale numbers: the decimal and digit-grouping separators of a locale, and
// the conversion of text to a currency amount with them.
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/Currency.h"

namespace marlwick {

struct NumberFormat {
    std::string decimal = ".";
    std::string grouping = ",";

    // The separators of a locale name ("de_DE.UTF-8"); the empty name takes
    // the environment's LC_NUMERIC. Where the locale gives no grouping
    // separator (the C locale) "," is used, with "." as decimal point.
    // Nothing when no such locale is installed (or the name holds a NUL).
    static std::optional<NumberFormat> find(std::string_view localeName);
    // As `find`, an unknown locale giving the C default.
    static NumberFormat fromLocale(std::string_view localeName);
};

// Reads an amount: surrounding white space, an optional sign, digits with
// grouping separators between digits of the integer part, and an optional
// decimal separator with decimals; more than four decimals round half to even.
// Anything else, or an amount outside the currency range, gives nothing.
std::optional<Currency> parseCurrency(std::string_view text, const NumberFormat& format);

}  // namespace marlwick
