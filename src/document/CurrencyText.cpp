#include "document/CurrencyText.h"

#include <algorithm>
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

// The symbols one after the other, each wherever it stands in what the ones
// before it left: bytes that only a removal brings together may make a
// symbol of their own.
void removeSymbolsInTurn(std::string_view text, std::string& storage) {
    storage.assign(text);
    removeAll(storage, "$");
    removeAll(storage, "\xC2\xA3");      // £
    removeAll(storage, "\xE2\x82\xAC");  // €
}

// Bytes a UTF-8 character of this lead byte takes; 0 for a byte that
// cannot lead one.
std::size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF8 ? 4 : 0;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// In a text of whole characters (each lead byte followed by as many
// continuation bytes as it asks) every symbol's bytes are one character,
// and taking whole characters out leaves whole characters: removing the
// symbols in turn removes exactly the characters that are symbols, which
// one pass does. False for any other text, with `out` unfinished.
bool removeSymbolCharacters(std::string_view text, std::string& out) {
    out.clear();
    std::size_t kept = 0;  // where the run of characters to keep starts
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = characterLength(lead);
        if (length == 0 || length > text.size() - i) return false;
        for (std::size_t k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        const char* c = text.data() + i;
        i += length;
        const bool symbol = length == 1   ? c[0] == '$'
                            : length == 2 ? c[0] == '\xC2' && c[1] == '\xA3'
                                          : length == 3 && c[0] == '\xE2' && c[1] == '\x82' && c[2] == '\xAC';
        if (symbol) {
            out.append(text.substr(kept, i - length - kept));
            kept = i;
        }
    }
    out.append(text.substr(kept));
    return true;
}

}  // namespace

std::string_view withoutCurrencySymbols(std::string_view text, std::string& storage) {
    // '$' and the lead bytes of '£' and '€': a text without them holds no
    // symbol, and no removal happens that could make one.
    const bool any = std::any_of(text.begin(), text.end(), [](char c) {
        return c == '$' || c == '\xC2' || c == '\xE2';
    });
    if (!any) return text;
    if (!removeSymbolCharacters(text, storage)) removeSymbolsInTurn(text, storage);
    return storage;
}

std::optional<Currency> readCellAmount(std::string_view cell, const NumberFormat& format) {
    const std::string_view trimmed = trimSpaces(cell);
    if (trimmed.empty()) return std::nullopt;
    std::string storage;
    return parseCurrency(withoutCurrencySymbols(trimmed, storage), format);
}

}  // namespace marlwick
