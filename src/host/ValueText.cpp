#include "host/ValueText.h"

#include <charconv>
#include <cstdint>

namespace marlwick::host {

namespace {

template <class T>
std::string shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string variantText(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Empty: return "";
    case Variant::Type::Null: return "null";
    case Variant::Type::String: return *value.asString();
    case Variant::Type::Bool: return value.toInt32().value_or(0) != 0 ? "true" : "false";
    case Variant::Type::Int16:
    case Variant::Type::Int32: return std::to_string(value.toInt32().value_or(0));
    case Variant::Type::Single: return shortest(static_cast<float>(value.toNumber().value_or(0)));
    case Variant::Type::Double: return shortest(value.toNumber().value_or(0));
    case Variant::Type::Currency: return value.asCurrency()->toText();
    }
    return "";
}

void writeResultLine(std::FILE* out, const Variant& value) {
    const std::string* held = value.asString();
    const std::string other = held ? std::string() : variantText(value);
    const std::string& text = held ? *held : other;
    char piece[1 << 16];
    std::size_t used = 0;
    for (const char c : text) {
        if (used + 2 > sizeof piece) {
            std::fwrite(piece, 1, used, out);
            used = 0;
        }
        const char escape = c == '\\' ? '\\' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\0';
        if (escape != '\0') piece[used++] = '\\';
        piece[used++] = escape != '\0' ? escape : c;
    }
    std::fwrite(piece, 1, used, out);
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace marlwick::host
