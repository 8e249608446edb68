#pragma once
// A script's results written as text, one value a line.
#include <string>

#include "marlwick/Variant.h"

namespace marlwick::host {

// A script's printed result: amounts in their text form (Currency::toText),
// other numbers in the shortest form that reads back, booleans true/false,
// strings as they are, Empty as "" and Null as "null".
std::string variantText(const Variant& value);

}  // namespace marlwick::host
