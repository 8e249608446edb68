#include "support/QuotedText.h"

#include <algorithm>

#include "marlwick/PathText.h"

namespace marlwick {
namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

void appendQuotedText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        // Unsigned, so that a byte such as 0xE9 gives the table indexes 14 and 9 rather than a
        // negative one.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    out += '"';
}

std::string shownPath(std::string_view path) {
    const auto special = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || c == '"';
    };
    if (std::none_of(path.begin(), path.end(), special)) return std::string(path);
    std::string out;
    appendQuotedText(out, path);
    return out;
}

std::optional<std::string> unquotedText(std::string_view s, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            if (i + 1 != s.size()) return std::nullopt;  // something after the closing quote
            return out;
        }
        if (c == '\\') {
            if (i + 1 >= s.size()) return std::nullopt;
            const char e = s[i + 1];
            i += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x':
                    // Here i already stands past the x, so both digits must lie before the end;
                    // hexValue relies on this check.
                    if (i + 2 > s.size() || !isHexDigit(s[i]) || !isHexDigit(s[i + 1])) return std::nullopt;
                    out += static_cast<char>(hexValue(s[i]) * 16 + hexValue(s[i + 1]));
                    i += 2;
                    break;
                default: return std::nullopt;
            }
        } else {
            out += c;
            ++i;
        }
        // Tested after each character is added, so a text of exactly maxBytes still passes.
        if (out.size() > maxBytes) return std::nullopt;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace marlwick
