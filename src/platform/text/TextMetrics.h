#pragma once
// Font metrics as GetTextMetricsA reports them, in pixels.
#include <cstdint>

namespace marlwick {

struct TEXTMETRICA {
    int32_t tmHeight = 0;  // ascent + descent: the line advance
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;  // tmHeight less the em size: room for accents
    int32_t tmExternalLeading = 0;  // extra space the font asks for between lines
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 0;
    int32_t tmDigitizedAspectY = 0;
    uint8_t tmFirstChar = 0;
    uint8_t tmLastChar = 0;
    uint8_t tmDefaultChar = 0;
    uint8_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

// tmPitchAndFamily bits.
inline constexpr uint8_t TMPF_FIXED_PITCH = 0x01;  // set for a variable-pitch font
inline constexpr uint8_t TMPF_VECTOR = 0x02;
inline constexpr uint8_t TMPF_TRUETYPE = 0x04;

// A face's own line metrics at one size, with where its decoration lines go
// (offsets below the baseline are positive).
struct FaceMetrics {
    int32_t emPixels = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t underlineOffset = 0;
    int32_t underlineThickness = 1;
    int32_t strikeoutOffset = 0;  // above the baseline
    int32_t strikeoutThickness = 1;
    bool fixedPitch = false;
};

}  // namespace marlwick
