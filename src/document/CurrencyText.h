#pragma once
// A cell read as an amount: spaces trimmed, the currency symbols $, £ and €
// removed wherever they stand, the rest read with the locale's separators.
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/Currency.h"
#include "platform/locale/NumberFormat.h"

namespace marlwick {

std::optional<Currency> readCellAmount(std::string_view cell, const NumberFormat& format);

// The text with every "$" removed, then every "£" in what is left, then every
// "€" in what is left of that. `text` itself when it holds none of them,
// else a view of `storage`, which holds the rest.
std::string_view withoutCurrencySymbols(std::string_view text, std::string& storage);

}  // namespace marlwick
