#pragma once
// UTF-16 text files, told by their byte-order mark and read as the text
// they hold, in UTF-8: the control reads 8-bit text, so the host hands it
// such a file as a UTF-8 copy.
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/LineEnds.h"

namespace marlwick::importing {

// The order a UTF-16 byte-order mark at the start of `head` names; nothing
// when it begins with none.
std::optional<Utf16Order> utf16Order(std::string_view head);

// UTF-16 code units to UTF-8, a piece of the file at a time. The mark (the
// first unit, U+FEFF) is dropped; a surrogate that pairs with none, and a
// last byte that makes no unit, read as U+FFFD.
class Utf16Decoder {
public:
    explicit Utf16Decoder(Utf16Order order) : m_bigEndian(order == Utf16Order::BigEndian) {}
    // Appends what `bytes` hold; a unit or pair cut at their end is finished
    // by the next piece.
    void decode(std::string_view bytes, std::string& out);
    // The file's end: appends what is left waiting.
    void finish(std::string& out);

private:
    void take(char32_t unit, std::string& out);

    bool m_bigEndian;
    bool m_first = true;    // the next unit is the file's first
    int m_byte = -1;        // a unit's first byte, waiting for its second
    char32_t m_high = 0;    // a pair's first unit, waiting for its second
};

}  // namespace marlwick::importing
