#pragma once
// A cell read as an amount: spaces trimmed, the currency symbols $, £ and €
// removed wherever they stand, the rest read with the locale's separators.
#include <optional>
#include <string_view>

#include "marlwick/Currency.h"
#include "platform/locale/NumberFormat.h"

namespace marlwick {

std::optional<Currency> readCellAmount(std::string_view cell, const NumberFormat& format);

}  // namespace marlwick
