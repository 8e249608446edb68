#pragma once
// DrawTextA's work: split a text into lines, cut a line that does not fit and
// end it with "...", place each line in the rectangle and paint its glyphs.
//
// Lines break at CR, LF and CR LF unless DT_SINGLELINE is given. Unless
// DT_NOPREFIX is given, "&" marks the next character as a mnemonic (drawn
// underlined, or plainly with DT_HIDEPREFIX) and "&&" stands for one "&".
// DT_WORD_ELLIPSIS and DT_END_ELLIPSIS both cut a line that is wider than the
// rectangle after the last character that leaves room for "...". DT_CENTER
// centres each line (a spare odd pixel goes to the right), DT_RIGHT aligns it
// right; DT_VCENTER and DT_BOTTOM place a single line. Glyphs are blended in
// the text colour over what is there (a transparent background). DT_WORDBREAK
// and DT_EXPANDTABS are not supported: tabs are drawn as the face's glyph.
#include <cstdint>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/raster/Raster.h"
#include "platform/text/SizedFace.h"
#include "platform/text/TextMetrics.h"

namespace marlwick::text {

struct TextStyle {
    SizedFace* face = nullptr;
    TEXTMETRICA metrics;  // as reported: they set the line advance and baseline
    uint32_t pixel = 0;   // text colour, 0x00RRGGBB
};

// Lays out and paints `text` into `raster` within `rect` by the DT_ flags in
// `format`, clipped to `rect` unless DT_NOCLIP. With DT_CALCRECT nothing is
// painted: `rect` gets the right and bottom edges of the text instead (its
// widest line, its lines' height). Returns the text's height, or with
// DT_VCENTER or DT_BOTTOM the distance from the rectangle's top to the text's
// bottom; 0 for an empty text. Fails (returns nothing) only when DT_CALCRECT's
// edges do not fit in 32 bits.
std::optional<int32_t> drawText(const Raster& raster, const TextStyle& style, std::string_view text, Rect& rect,
                                uint32_t format);

// The width in pixels of a text drawn on one line, without prefix processing.
int64_t textWidth(SizedFace& face, std::string_view text);

}  // namespace marlwick::text
