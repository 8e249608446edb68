#pragma once
// A colour as the control's colour properties take it: a plain colour, held
// as 0x00BBGGRR, or a system colour, the high bit set and the colour's index
// in the low byte (15 the button face, 18 the button text, ...). The 32-bit
// form converts to a Colour as it is, so a caller holding one passes it
// unchanged; a read gives the 32-bit form, which compares with a Colour.
//
//   grid.BackColor(marlwick::rgb(0x33, 0x66, 0x99));   // 0x00996633
//   grid.ForeColor(marlwick::systemColour(18));        // 0x80000012
#include <cstdint>

namespace marlwick {

class Colour {
public:
    constexpr Colour() = default;
    // The 32-bit form, as it is (whether the control takes it is the
    // control's to say: another top byte, or an unknown system colour, is
    // not taken).
    constexpr Colour(uint32_t value) : m_value(value) {}

    constexpr uint32_t value() const { return m_value; }
    constexpr bool isSystem() const { return (m_value & 0xFF000000u) == kSystemFlag; }

    friend constexpr bool operator==(Colour, Colour) = default;

    static constexpr uint32_t kSystemFlag = 0x80000000u;

private:
    uint32_t m_value = 0;
};

constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return Colour(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
}

constexpr Colour systemColour(uint8_t index) { return Colour(Colour::kSystemFlag | index); }

}  // namespace marlwick
