#include <gtest/gtest.h>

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

}  // namespace
}  // namespace marlwick
