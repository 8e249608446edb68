#pragma once
// Values written as text the way every output of the host writes them:
// amounts as decimals with '.' and no grouping, booleans as true/false.
#include <string>

#include "marlwick/Currency.h"
#include "marlwick/Variant.h"

namespace marlwick::host {

// 1320, 18.4, -0.0005: the fewest digits that give the amount exactly.
std::string decimalText(Currency amount);
// A script's printed result: numbers as written by decimalText or the
// shortest form that reads back, booleans true/false, strings as they are,
// Empty as "" and Null as "null".
std::string variantText(const Variant& value);

}  // namespace marlwick::host
