#include "host/ValueText.h"

#include <charconv>
#include <cstdint>

namespace marlwick::host {

std::string decimalText(Currency amount) {
    // The magnitude as unsigned, so the most negative count has one too.
    const bool negative = amount.units < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount.units) : static_cast<uint64_t>(amount.units);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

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
    case Variant::Type::Currency: return decimalText(*value.asCurrency());
    }
    return "";
}

}  // namespace marlwick::host
