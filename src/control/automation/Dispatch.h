#pragma once
// What TabulonDispatch binds: one entry per member and kind it can call,
// and the coercions it applies. Exposed so that the tests can prove the
// bindings and the description name the same members.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "control/automation/TabulonDescription.h"
#include "marlwick/StdFont.h"
#include "marlwick/Tabulon.h"
#include "marlwick/Variant.h"

namespace marlwick::automation {

// A member's call, over arguments already coerced to their parameters'
// types: Long and the enumerations as Int32, Integer as Int16, Boolean as
// Bool, OleColor as the colour's 32 bits in an Int32, String as String,
// Variant as given. Returns the call's status and sets `result`.
using Call = int32_t (*)(Tabulon&, std::span<const Variant> args, Variant& result);
// The Font's get and set.
using FontCall = int32_t (*)(Tabulon&, StdFont& font);

struct Binding {
    int32_t dispid;
    MemberKind kind;
    Call call;      // null for the Font
    FontCall font;  // null for every other member
};

std::span<const Binding> bindings();

// Coerces a value to a parameter's type in the form a Call takes it; the
// status is kS_OK, kDISP_E_TYPEMISMATCH or kDISP_E_OVERFLOW. Font and None
// take nothing (type mismatch).
int32_t coerce(const Variant& value, ValueType type, Variant& out);

// A value in the form automation gives a number or a boolean as text.
std::string toText(const Variant& value);

}  // namespace marlwick::automation
