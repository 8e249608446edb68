#pragma once
// Variant: the self-describing value of the control's interface. It holds
// nothing (empty), a null, a 16- or 32-bit integer, a single or double float,
// a boolean, a string or a currency amount, and converts between them by the
// usual automation rules:
//
//   - a number, a boolean (true = -1) or a text that reads as a number gives
//     that number; an empty variant counts as 0. A numeric text is optional
//     white space, an optional sign, digits with an optional decimal point
//     "." (at least one digit), an optional exponent and optional white
//     space; nothing else, no infinity or not-a-number spelling, reads;
//   - a fraction becomes a 32-bit integer rounded to the nearest, a half to
//     the even neighbour;
//   - a null, a text that is no number, or a value outside the target's range
//     does not convert: the conversion answers std::nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "marlwick/Currency.h"

namespace marlwick {

class Variant {
public:
    enum class Type { Empty, Null, Int16, Int32, Single, Double, Bool, String, Currency };

    Variant() = default;  // empty
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(float v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(bool v) : m_value(v) {}
    Variant(std::string v) : m_value(std::move(v)) {}
    Variant(std::string_view v) : m_value(std::string(v)) {}
    Variant(const char* v) : m_value(std::string(v)) {}
    Variant(Currency v) : m_value(v) {}
    // Any other pointer would silently become a boolean.
    template <class T>
    Variant(T*) = delete;

    static Variant null() {
        Variant v;
        v.m_value = NullValue{};
        return v;
    }

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }

    // The text held, or nullptr when the variant holds no string.
    const std::string* asString() const { return std::get_if<std::string>(&m_value); }
    // The amount held, exactly, or nullptr when the variant holds no currency.
    const Currency* asCurrency() const { return std::get_if<Currency>(&m_value); }

    // The value as a number, for comparisons and arithmetic.
    std::optional<double> toNumber() const;
    // The value as a 32-bit integer.
    std::optional<int32_t> toInt32() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    struct NullValue {
        friend bool operator==(NullValue, NullValue) = default;
    };
    // The order of the alternatives is the order of Type.
    std::variant<std::monostate, NullValue, int16_t, int32_t, float, double, bool, std::string, Currency> m_value;
};

}  // namespace marlwick
