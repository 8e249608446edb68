#pragma once
// A font as a host reads and writes the control's Font: the family name, the
// size in points and the style.
#include <cstdint>
#include <string>

namespace marlwick {

struct StdFont {
    std::string Name;
    double Size = 0;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    // 1 (thin) to 1000; on a write 0 takes Bold, as 700 or 400. Any other
    // weight decides, and Bold reads as Weight >= 700.
    int16_t Weight = 0;
    int16_t Charset = 0;

    friend bool operator==(const StdFont&, const StdFont&) = default;
};

}  // namespace marlwick
