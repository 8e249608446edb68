#pragma once
// The loader's rules written out as plainly as possible, one string per line
// and per cell, as the reference the fast loader is compared against. Slow on
// purpose: every step is the obvious one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/DelimitedLoader.h"
#include "marlwick/Enums.h"

namespace marlwick::test {

struct LiteralDocument {
    int32_t rows = 0;                             // lines - 1
    int32_t cols = 0;                             // largest field count
    std::vector<std::vector<std::string>> cells;  // rows x cols, every cell present
};

// The file's bytes as UTF-8: a leading byte-order mark makes the rest UTF-8
// (each byte that starts no valid sequence becomes U+FFFD), bytes that are all
// valid UTF-8 stay as they are, anything else is read as Windows-1252.
std::string literalDecode(std::string_view fileBytes);

// Whether every byte belongs to a valid UTF-8 sequence.
bool literalAllValidUtf8(std::string_view bytes);

// Lines end at CR LF or a lone CR; a lone LF is an ordinary character; a
// terminator at the very end adds no empty line.
std::vector<std::string> literalLines(std::string_view text);

// Both passes over decoded text; nothing when a limit is exceeded.
std::optional<LiteralDocument> literalLoad(std::string_view decodedText, ImportFormats eFormat,
                                           const LoadLimits& limits = {});

// The first difference between the fast loader's result and the literal one,
// or nothing when they agree on the counts and on every cell, including cells
// outside the table (which must read empty).
std::optional<std::string> firstDifference(const std::optional<ParsedDocument>& fast,
                                           const std::optional<LiteralDocument>& literal);

}  // namespace marlwick::test
