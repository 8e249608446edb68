#pragma once
// An identifier's text as the registry holds it: in braces, lower-case hex,
// data1-data2-data3-data4[0..1]-data4[2..7]:
//   {7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/Identifiers.h"

namespace marlwick {

std::string guidText(const Guid& id);
// The identifier written so; either case of hex digit reads, nothing else
// (no missing braces or dashes, no spaces).
std::optional<Guid> parseGuid(std::string_view text);

}  // namespace marlwick
