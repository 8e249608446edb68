#include "marlwick/Currency.h"

namespace marlwick {

std::string Currency::toText() const {
    // The magnitude as unsigned, so the most negative count has one too.
    const bool negative = units < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    // Appended piece by piece: GCC 12 takes a literal added to a string for
    // an overlapping copy (-Wrestrict) in optimised builds.
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    if (const uint64_t fraction = magnitude % 10000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

}  // namespace marlwick
