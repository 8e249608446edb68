#pragma once
// What a font is asked for: the standard font object's properties. Sizes are in
// points at 96 pixels per inch; bold is a weight of 700 or more.
#include <cstdint>
#include <optional>
#include <string>

namespace marlwick {

// Metrics a font reports in place of its face's own, while its glyphs are
// still drawn from the real face: lets layout be checked against exact sizes.
struct FixedMetrics {
    int32_t height = 0;        // tmHeight, also the line advance of DrawTextA
    int32_t aveCharWidth = 0;  // tmAveCharWidth
    friend bool operator==(const FixedMetrics&, const FixedMetrics&) = default;
};

struct FontDesc {
    std::string name = "DejaVu Sans";  // family, resolved by fontconfig
    double size = 8.0;                 // points
    int32_t weight = 400;              // 100 (thin) to 900 (black)
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int16_t charset = 0;  // reported back only; text is UTF-8 whatever it says
    std::optional<FixedMetrics> fixedMetrics;

    bool bold() const { return weight >= 700; }
    void setBold(bool value) { weight = value ? 700 : 400; }

    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The container's ambient font: the sans-serif face at 8 points.
FontDesc ambientFont();

// Pixels per em at 96 dpi, rounded half to even and at least 1; nothing for a
// size that is not a positive finite number or is too large to draw.
std::optional<int32_t> pixelsPerEm(double points);

}  // namespace marlwick
