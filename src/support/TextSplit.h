#pragma once
// Cutting host-supplied strings into parts, and trimming them.
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace marlwick {

// Cuts `text` at every occurrence of `separator` (not empty) into its parts,
// keeping only the first `limit` of them. An empty text has no part at all;
// any other text has one part more than it has separators, so adjacent
// separators give an empty part. The parts view `text`.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator,
                                        std::size_t limit = std::numeric_limits<std::size_t>::max());

// `text` without its leading and trailing spaces (the space character only).
std::string_view trimSpaces(std::string_view text);

}  // namespace marlwick
