#pragma once
// Reading UTF-8 one sequence at a time: the one set of validity rules that
// both drawing text and decoding a file go by. Bytes that do not form a valid
// sequence (stray continuation bytes, overlong forms, surrogates, values past
// U+10FFFF, a sequence cut short) read as invalid, one maximal invalid subpart
// at a time, so any byte string reads as some text and never past its end.
//
// Inline because the file decoder runs it over every non-ASCII byte of a
// loaded file; where a caller only wants the length, the code point's
// arithmetic is dead and drops out.
#include <cstddef>
#include <cstdint>

namespace marlwick {

inline constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Sequence {
    // The code point; U+FFFD when the bytes are not valid (and also when they
    // are U+FFFD's own valid form, which `valid` tells apart).
    char32_t codePoint;
    // Bytes taken: the whole sequence when valid, else the maximal invalid
    // subpart (the lead and any continuation bytes that could still have
    // belonged to it). Always at least 1.
    uint8_t length;
    bool valid;
};

// The sequence at `p`, reading at most `n` (at least 1) bytes.
inline Utf8Sequence readUtf8Sequence(const unsigned char* p, std::size_t n) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return {lead, 1, true};

    uint8_t extra = 0;
    char32_t cp = 0;
    // The valid range of the first continuation byte narrows for some leads:
    // that is what rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementChar, 1, false};
    }
    for (uint8_t i = 1; i <= extra; ++i) {
        if (i >= n || p[i] < lo || p[i] > hi) return {kReplacementChar, i, false};
        cp = (cp << 6) | (p[i] & 0x3Fu);
        lo = 0x80;
        hi = 0xBF;
    }
    return {cp, static_cast<uint8_t>(extra + 1), true};
}

// Reads the code point at `p` (p < end), U+FFFD for an invalid subpart, and
// moves `p` past what it read.
inline char32_t readUtf8(const char*& p, const char* end) {
    const Utf8Sequence s =
        readUtf8Sequence(reinterpret_cast<const unsigned char*>(p), static_cast<std::size_t>(end - p));
    p += s.length;
    return s.codePoint;
}

// The length of the longest prefix of a text of `size` bytes that is at most
// `limit` bytes long and does not end inside a sequence, so that a text cut
// to fit a call reads as the same characters as far as it goes: `size` when
// it fits, else `limit`, backed off to where the sequence holding the byte at
// `limit` begins when that sequence starts before it.
//
// `byteAt(i)` gives the text's byte i. It is asked only for limit - 3 <= i <=
// limit, and only when size > limit, so a caller can hand in just the few
// bytes around the cut. Three bytes back suffice: the reader takes only
// continuation bytes after a sequence's first, and never more than three, so
// a sequence that reaches the byte at `limit` starts at the nearest byte
// before it that is no continuation byte, at most three back.
template <class ByteAt>
std::size_t utf8PrefixWithin(std::size_t size, std::size_t limit, ByteAt byteAt) {
    if (size <= limit) return size;
    const auto continuation = [](unsigned char b) { return (b & 0xC0u) == 0x80u; };
    const std::size_t lowest = limit >= 3 ? limit - 3 : 0;
    std::size_t start = limit;
    while (start > lowest && continuation(static_cast<unsigned char>(byteAt(start)))) --start;
    // The byte at `limit` begins a sequence, or no lead is near enough to
    // reach it: it reads on its own and the cut falls before it.
    if (start == limit || continuation(static_cast<unsigned char>(byteAt(start)))) return limit;
    // The window's bytes from `start` to `limit`, at most four as `start` is
    // at most three back. The loop runs over the whole window, not to `n`,
    // because GCC 12 at -O3 cannot see that bound and warns of an overflow.
    unsigned char window[4] = {};
    const std::size_t n = limit - start + 1;
    for (std::size_t i = 0; i < sizeof window; ++i)
        if (i < n) window[i] = static_cast<unsigned char>(byteAt(start + i));
    // Read only as far as the byte at `limit`: a sequence that takes all of
    // the window holds that byte.
    return start + readUtf8Sequence(window, n).length > limit ? start : limit;
}

}  // namespace marlwick
