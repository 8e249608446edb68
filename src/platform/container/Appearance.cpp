/*
 * Stateless yes-or-no checks on appearance values, with the limits taken from the header.
 * acceptsFont puts the four font checks together and stops at the first part that fails.
 */
#include "platform/container/Appearance.h"

#include "platform/gdi/SystemColors.h"

namespace marlwick {

bool acceptsColor(OLE_COLOR color) { return translateOleColor(color).has_value(); }

bool acceptsBackStyle(int16_t style) { return style == kBackTransparent || style == kBackOpaque; }

bool acceptsBorderStyle(int16_t style) { return style == kBorderNone || style == kBorderFixedSingle; }

bool acceptsFontName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxFontNameBytes && name.find('\0') == std::string_view::npos;
}

// A NaN fails the first comparison. The upper limit is whatever pixelsPerEm still converts.
bool acceptsFontSize(double points) { return points >= kMinFontPoints && pixelsPerEm(points).has_value(); }

// The 64-bit parameter lets a caller test a number before narrowing it: cut to 16 bits, 65936
// would pass as 400.
bool acceptsFontWeight(int64_t weight) { return weight >= kMinFontWeight && weight <= kMaxFontWeight; }

bool acceptsFontCharset(int64_t charset) { return charset >= 0 && charset <= kMaxFontCharset; }

bool acceptsFont(const FontDesc& font) {
    return acceptsFontName(font.name) && acceptsFontSize(font.size) && acceptsFontWeight(font.weight) &&
           acceptsFontCharset(font.charset);
}

}  // namespace marlwick
