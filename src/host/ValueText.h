#pragma once
// A script's results written as text, one value a line.
#include <cstdio>
#include <string>

#include "marlwick/Variant.h"

namespace marlwick::host {

// A script's printed result: amounts in their text form (Currency::toText),
// other numbers in the shortest form that reads back, booleans true/false,
// strings as they are, Empty as "" and Null as "null".
std::string variantText(const Variant& value);

// The result on one line of `out`, as a script prints it: variantText with
// a line break or backslash inside a text written as the script's own
// escape (\n, \r, \\), then a line end, flushed. A text is escaped as it
// is written, a piece at a time, so a cell of gigabytes is printed without
// a copy of it.
void writeResultLine(std::FILE* out, const Variant& value);

}  // namespace marlwick::host
