#pragma once
// How bytes are read as text, by the one rule the control reads its files
// and lists by: bytes that begin with a UTF-8 byte-order mark are UTF-8 (the
// mark is dropped, and each byte that starts no valid sequence is read as
// U+FFFD); bytes that are all valid UTF-8 are UTF-8; any other bytes are
// Windows-1252, each byte one character (its five undefined bytes the C1
// controls of the same value). The text is UTF-8 whatever the bytes were.
#include <cstdint>
#include <optional>
#include <string>

namespace marlwick {

enum class TextEncoding { Utf8, Utf8WithMark, Windows1252 };

// Where a byte lies in a text, from 1: lines end at CR LF or a lone CR, or,
// in a text that holds no CR at all, at LF; the column counts the
// characters before it on its line, plus one.
struct TextPlace {
    int64_t line = 0;
    int64_t column = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

struct TextReading {
    TextEncoding encoding = TextEncoding::Utf8;
    // Windows-1252 only: the first byte that was not valid UTF-8, the reason
    // the text was read that way.
    std::optional<TextPlace> firstInvalid;
    friend bool operator==(const TextReading&, const TextReading&) = default;
};

// Reads `bytes` by the rule, in place: they are UTF-8 afterwards.
TextReading decodeText(std::string& bytes);

}  // namespace marlwick
