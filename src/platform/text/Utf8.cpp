#include "platform/text/Utf8.h"

namespace marlwick::text {

char32_t readUtf8(const char*& p, const char* end) {
    const auto byte = [](const char* q) { return static_cast<uint8_t>(*q); };
    const uint8_t lead = byte(p++);
    if (lead < 0x80) return lead;

    int extra = 0;
    char32_t cp = 0;
    // The valid range of the first continuation byte narrows for some leads:
    // that is what rules out overlong forms, surrogates and values past U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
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
        return kReplacementChar;
    }
    for (int i = 0; i < extra; ++i) {
        if (p == end) return kReplacementChar;
        const uint8_t b = byte(p);
        if (b < lo || b > hi) return kReplacementChar;
        cp = (cp << 6) | (b & 0x3F);
        ++p;
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

}  // namespace marlwick::text
