#pragma once
// Reading UTF-8 one code point at a time. Bytes that do not form a valid
// sequence (stray continuation bytes, overlong forms, surrogates, values past
// U+10FFFF, a sequence cut short) read as U+FFFD, one per maximal invalid
// subpart, so any byte string reads as some text and never past its end.
#include <cstdint>

namespace marlwick::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Reads the code point at `p` (p < end) and moves `p` past it.
char32_t readUtf8(const char*& p, const char* end);

}  // namespace marlwick::text
