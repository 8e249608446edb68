#pragma once
#include <string>
#include <string_view>

namespace marlwick::UserFunc {

// The line with every comma outside double quotes replaced by a tab. The
// inside-or-outside state flips at every double quote; the quotes stay where
// they are.
std::string CsvToTabLine(std::string_view line);

}  // namespace marlwick::UserFunc
