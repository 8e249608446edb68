#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Utf8.h"

namespace marlwick {
namespace {

std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) out.push_back(readUtf8(p, end));
    return out;
}

TEST(Utf8, ReadsValidAndReplacesInvalidSequences) {
    constexpr char32_t R = kReplacementChar;
    struct Case {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    const std::vector<Case> cases = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'A', 0xE9, 0x20AC, 0x1F600}},
        {std::string("a\0b", 3), {U'a', 0, U'b'}},
        {"\x80", {R}},                      // stray continuation byte
        {"\xC0\xAF", {R, R}},               // overlong slash
        {"\xE0\x80\xAF", {R, R, R}},        // overlong, three bytes
        {"\xED\xA0\x80", {R, R, R}},        // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // past U+10FFFF
        {"\xF5", {R}},
        {"\xE2\x82", {R}},                  // cut short at the end: one replacement
        {"\xE2\x82x", {R, U'x'}},           // cut short before an ASCII byte, which is kept
        {"\xF0\x9F\x98", {R}},
        {"\xFF\xFE", {R, R}},
    };
    for (const Case& k : cases) EXPECT_EQ(decode(k.bytes), k.expected) << k.bytes;
}

// One sequence at a time: what it reads as, and how many bytes it takes. The
// bytes are followed by a continuation byte the reader is told not to read,
// so a reader looking past its limit would complete a cut-short sequence.
TEST(Utf8, ReadsOneSequenceWithinItsLimit) {
    constexpr char32_t R = kReplacementChar;
    struct Case {
        std::string bytes;
        char32_t codePoint;
        int length;
        bool valid;
    };
    const std::vector<Case> cases = {
        // the smallest and largest of each length
        {std::string("\0", 1), 0, 1, true},
        {"\x7F", 0x7F, 1, true},
        {"\xC2\x80", 0x80, 2, true},
        {"\xDF\xBF", 0x7FF, 2, true},
        {"\xE0\xA0\x80", 0x800, 3, true},
        {"\xEF\xBF\xBF", 0xFFFF, 3, true},
        {"\xF0\x90\x80\x80", 0x10000, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        // U+FFFD itself is valid, unlike the replacement of broken bytes
        {"\xEF\xBF\xBD", R, 3, true},
        // either side of the surrogates
        {"\xED\x9F\xBF", 0xD7FF, 3, true},
        {"\xED\xA0\x80", R, 1, false},
        {"\xED\xBF\xBF", R, 1, false},
        {"\xEE\x80\x80", 0xE000, 3, true},
        // overlong forms: the lead alone is the invalid subpart
        {"\xC0\x80", R, 1, false},
        {"\xC1\xBF", R, 1, false},
        {"\xE0\x9F\xBF", R, 1, false},
        {"\xF0\x8F\xBF\xBF", R, 1, false},
        // past U+10FFFF
        {"\xF4\x90\x80\x80", R, 1, false},
        {"\xF5\x80\x80\x80", R, 1, false},
        {"\xFF", R, 1, false},
        // stray continuation bytes
        {"\x80", R, 1, false},
        {"\xBF\x80", R, 1, false},
        // cut short by the limit: the lead and the continuations seen so far
        {"\xC3", R, 1, false},
        {"\xE2\x82", R, 2, false},
        {"\xF0\x9F\x98", R, 3, false},
        // cut short by a byte that cannot continue it, which is not taken
        {"\xC3x", R, 1, false},
        {"\xE2\x82x", R, 2, false},
        {"\xF0\x9F\x98\xF0", R, 3, false},
        {"\xE0\xA0\xC0", R, 2, false},
        {"\xE2\xE2\x82\xAC", R, 1, false},
    };
    for (const Case& k : cases) {
        std::vector<unsigned char> buffer(k.bytes.begin(), k.bytes.end());
        buffer.push_back(0x80);
        const Utf8Sequence s = readUtf8Sequence(buffer.data(), k.bytes.size());
        EXPECT_EQ(s.codePoint, k.codePoint) << testing::PrintToString(k.bytes);
        EXPECT_EQ(s.length, k.length) << testing::PrintToString(k.bytes);
        EXPECT_EQ(s.valid, k.valid) << testing::PrintToString(k.bytes);
    }
}

// The bytes of a text around one place in it, as a small real buffer and the
// offset it starts at: enough to cut a text far longer than any buffer a test
// could hold. Reading outside the buffer fails the test.
struct Window {
    std::size_t offset;
    std::string bytes;

    char operator()(std::size_t i) const {
        if (i < offset || i - offset >= bytes.size()) {
            ADD_FAILURE() << "read byte " << i << ", outside " << offset << " + " << bytes.size();
            return 0;
        }
        return bytes[i - offset];
    }
};

// Where a text longer than the 32-bit counts is cut: at the limit, or before
// the character the limit falls inside. The bytes given are those from three
// before the limit to the one at it, so the cut may read no others.
TEST(Utf8, CutsATextTooLongForACountWhereACharacterBegins) {
    constexpr std::size_t L = INT32_MAX;
    constexpr std::size_t over = std::size_t{1} << 32;
    struct Case {
        const char* name;
        std::string nearCut;  // the bytes at L - 3 .. L
        std::size_t backOff;
    };
    const std::vector<Case> cases = {
        {"ASCII", "abcd", 0},
        {"two bytes across the cut", "ab\xC3\xA9", 1},
        {"three bytes, the last at the cut", "a\xE2\x82\xAC", 2},
        {"three bytes, two before the cut", "ab\xE2\x82", 1},
        {"four bytes, the last at the cut", "\xF0\x9F\x98\x80", 3},
        {"four bytes, three before the cut", "a\xF0\x9F\x98", 2},
        {"four bytes, one before the cut", "ab\xF0\x9F", 1},
        {"a lead at the cut", "abc\xF0", 0},
        {"a character ending just before the cut", "\xE2\x82\xAC" "d", 0},
        {"four bytes ending before a stray continuation byte", "\x9F\x98\x80\x80", 0},
        {"only continuation bytes", "\x80\x80\x80\x80", 0},
        {"a lead the byte at the cut cannot continue", "ab\xED\xA0", 0},
        {"an invalid subpart before the cut", "a\xE0\x80\x80", 0},
    };
    for (const std::size_t size : {L + 1, over - 1, over + 5, over + L}) {
        for (const Case& k : cases) {
            const std::size_t cut = utf8PrefixWithin(size, L, Window{L - 3, k.nearCut});
            EXPECT_EQ(cut, L - k.backOff) << k.name << ", size " << size;
        }
    }
    // A text that fits is taken whole, and not one of its bytes is read.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, L - 1, L})
        EXPECT_EQ(utf8PrefixWithin(size, L, Window{0, ""}), size);
}

// Against the reader itself, over a text of every kind of sequence and every
// limit: the cut is a place the reader steps to, and the last one it steps to
// within the limit.
TEST(Utf8, CutsAtTheLastSequenceEndWithinTheLimit) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\x80\xE2\x82x\xED\xA0\x80\xF0\x9F\x98\x80z";
    std::vector<std::size_t> ends{0};
    for (std::size_t p = 0; p < text.size();)
        ends.push_back(p += readUtf8Sequence(reinterpret_cast<const unsigned char*>(text.data()) + p, text.size() - p).length);
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit) {
        std::size_t expected = 0;
        for (const std::size_t e : ends)
            if (e <= limit) expected = e;
        EXPECT_EQ(utf8PrefixWithin(text.size(), limit, Window{0, text}), expected) << "limit " << limit;
    }
}

}  // namespace
}  // namespace marlwick
