/*
 * Builds the text metrics a font object reports, starting from the face's measured values and then
 * adding the font's weight, style flags and character set. When the font carries fixed metrics,
 * its height and average width replace the measured ones, and the other sizes are rescaled by the
 * ratio of fixed to measured. That rescaling reads tmHeight while it still holds the face's own
 * height, so the fixed height may be stored only after it.
 */
#include "platform/text/ReportedMetrics.h"
#include "support/Checked.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marlwick::text {
namespace {

// `part` of `whole` carried over to `newWhole`, rounded; 0 when the face has
// nothing to scale from.
int32_t scaled(int32_t part, int32_t whole, int32_t newWhole) {
    if (whole == 0) return 0;
    const double v = roundHalfEven(static_cast<double>(part) * newWhole / whole);
    // The value is clamped while still a double, because converting one outside the int32_t range
    // is undefined behaviour.
    return static_cast<int32_t>(std::fmax(-2147483648.0, std::fmin(2147483647.0, v)));
}

int32_t difference(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} - b, INT32_MIN, INT32_MAX));
}

uint8_t flag(bool b) { return b ? 255 : 0; }

}  // namespace

TEXTMETRICA reportedMetrics(const FontDesc& font, const FaceMetrics& face) {
    TEXTMETRICA tm;
    tm.tmAscent = face.ascent;
    tm.tmDescent = face.descent;
    tm.tmHeight = face.ascent + face.descent;
    tm.tmInternalLeading = tm.tmHeight - face.emPixels;
    tm.tmExternalLeading = face.externalLeading;
    tm.tmAveCharWidth = face.aveCharWidth;
    tm.tmMaxCharWidth = face.maxCharWidth;
    if (font.fixedMetrics) {
        const FixedMetrics& fixed = *font.fixedMetrics;
        tm.tmAscent = scaled(face.ascent, tm.tmHeight, fixed.height);
        // Taking the descent as the remainder, not scaling it separately, keeps rounding from
        // breaking the sum: ascent 15 and descent 4 at fixed height 16 give 15 * 16 / 19, rounded
        // to 13, and then 3.
        tm.tmDescent = difference(fixed.height, tm.tmAscent);
        tm.tmInternalLeading = scaled(tm.tmInternalLeading, tm.tmHeight, fixed.height);
        tm.tmExternalLeading = scaled(face.externalLeading, tm.tmHeight, fixed.height);
        tm.tmMaxCharWidth = scaled(face.maxCharWidth, face.aveCharWidth, fixed.aveCharWidth);
        tm.tmHeight = fixed.height;
        tm.tmAveCharWidth = fixed.aveCharWidth;
    }
    tm.tmWeight = font.weight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = flag(font.italic);
    tm.tmUnderlined = flag(font.underline);
    tm.tmStruckOut = flag(font.strikethrough);
    // The pitch bit is set for a variable-pitch font, as the field has it.
    tm.tmPitchAndFamily = static_cast<uint8_t>(TMPF_VECTOR | TMPF_TRUETYPE | (face.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = static_cast<uint8_t>(font.charset);
    return tm;
}

}  // namespace marlwick::text
