#pragma once
// The surface's appearance: its colours, font, back style and border style,
// their values when a surface is created, and the values a surface takes.
// The surface's setters refuse anything else, and the form storage's reader
// uses the same limits, so what a placement reads is what the surface takes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/text/FontDesc.h"

namespace marlwick {

inline constexpr OLE_COLOR kDefaultBackColor = 0x8000000F;  // button face
inline constexpr OLE_COLOR kDefaultForeColor = 0x80000012;  // button text

// BackStyle: transparent lets what lies beneath show where nothing paints.
inline constexpr int16_t kBackTransparent = 0;
inline constexpr int16_t kBackOpaque = 1;
// BorderStyle: none, or a single line one pixel wide around the client area.
inline constexpr int16_t kBorderNone = 0;
inline constexpr int16_t kBorderFixedSingle = 1;

// Smaller fonts are drawn a pixel high at most: no reader could tell them
// apart.
inline constexpr double kMinFontPoints = 1.0;
// A family name longer than this names no installed face.
inline constexpr std::size_t kMaxFontNameBytes = 255;
// The weights a face is asked for (the OpenType range).
inline constexpr int32_t kMinFontWeight = 1;
inline constexpr int32_t kMaxFontWeight = 1000;
// Character sets are one byte.
inline constexpr int16_t kMaxFontCharset = 255;

// A plain colour (0x00BBGGRR) or a system colour the table has.
bool acceptsColor(OLE_COLOR color);
bool acceptsBackStyle(int16_t style);
bool acceptsBorderStyle(int16_t style);

// The parts of a font, each on its own, and a whole font. A name is 1 to 255
// bytes without a NUL (which would look up a name cut short); a size is at
// least a point and one the text layer draws (at most 800 pixels per em, so
// 600 points);
// a weight lies in 1..1000; a character set in 0..255.
bool acceptsFontName(std::string_view name);
bool acceptsFontSize(double points);
bool acceptsFontWeight(int64_t weight);
bool acceptsFontCharset(int64_t charset);
bool acceptsFont(const FontDesc& font);

}  // namespace marlwick
