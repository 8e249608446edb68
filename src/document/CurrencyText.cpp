/*
 * Strips a cell down to its number text in two steps, outer spaces then currency symbols, and
 * hands the rest to parseCurrency.
 */
#include "document/CurrencyText.h"

#include <string>

namespace marlwick {
namespace {

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void removeAll(std::string& s, std::string_view what) {
    std::size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) s.erase(at, what.size());
}

}  // namespace

std::optional<Currency> readCellAmount(std::string_view cell, const NumberFormat& format) {
    const std::string_view trimmed = trimSpaces(cell);
    if (trimmed.empty()) return std::nullopt;
    std::string text(trimmed);
    // Spaces were trimmed before this, so "$ 5" reaches parseCurrency as " 5", and a lone "$" as
    // empty text.
    removeAll(text, "$");
    removeAll(text, "\xC2\xA3");      // £
    removeAll(text, "\xE2\x82\xAC");  // €
    return parseCurrency(text, format);
}

}  // namespace marlwick
