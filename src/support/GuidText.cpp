/*
 * Converts an identifier to its braced text and back through a 16-byte array in shown order.
 * guidText spreads the numeric fields over that array and prints it; parseGuid fills such an array
 * from the digits and rebuilds the fields. Both ask dashAfter where the dashes go, so the two
 * directions agree on the layout.
 */
#include "support/GuidText.h"

#include <array>
#include <cstdint>

namespace marlwick {

namespace {

// The identifier's 16 bytes in the order the text shows them.
std::array<uint8_t, 16> shownBytes(const Guid& id) {
    std::array<uint8_t, 16> b{};
    // Shifting by 24, 16, 8 and 0 puts the high byte first whatever the host's byte order.
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(id.data1 >> (24 - 8 * i));
    b[4] = static_cast<uint8_t>(id.data2 >> 8);
    b[5] = static_cast<uint8_t>(id.data2);
    b[6] = static_cast<uint8_t>(id.data3 >> 8);
    b[7] = static_cast<uint8_t>(id.data3);
    for (int i = 0; i < 8; ++i) b[8 + i] = id.data4[i];
    return b;
}

// Where the dashes stand: after the 4th, 6th, 8th and 10th byte.
constexpr bool dashAfter(int byteIndex) {
    return byteIndex == 3 || byteIndex == 5 || byteIndex == 7 || byteIndex == 9;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string guidText(const Guid& id) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "{";
    const auto bytes = shownBytes(id);
    for (int i = 0; i < 16; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
        if (dashAfter(i)) text += '-';
    }
    text += '}';
    return text;
}

std::optional<Guid> parseGuid(std::string_view text) {
    // Two braces, 32 digits and 4 dashes make 38, and this exact length keeps every text[at] below
    // in bounds.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::array<uint8_t, 16> b{};
    std::size_t at = 1;
    for (int i = 0; i < 16; ++i) {
        const int high = hexValue(text[at]);
        const int low = hexValue(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        b[i] = static_cast<uint8_t>(high << 4 | low);
        at += 2;
        // The index moves past a dash only where one is due, since && skips the second test
        // elsewhere.
        if (dashAfter(i) && text[at++] != '-') return std::nullopt;
    }
    Guid id;
    id.data1 = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    id.data2 = static_cast<uint16_t>(b[4] << 8 | b[5]);
    id.data3 = static_cast<uint16_t>(b[6] << 8 | b[7]);
    for (int i = 0; i < 8; ++i) id.data4[i] = b[8 + i];
    return id;
}

}  // namespace marlwick
