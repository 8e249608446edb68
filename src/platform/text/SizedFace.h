#pragma once
// One font face at one pixel size, with its rendered glyphs cached: a glyph is
// rasterised the first time it is drawn at this size and reused after that.
// Faces are shared by every font object asking for the same file, size and
// synthetic styling.
//
// Not thread-safe by itself: the drawing calls serialise everything that
// reaches it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/text/FontDesc.h"
#include "platform/text/TextMetrics.h"

struct FT_FaceRec_;

namespace marlwick::text {

struct GlyphImage {
    int32_t left = 0;     // bitmap's left column, from the pen position
    int32_t top = 0;      // bitmap's top row, above the baseline
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;  // pixels from this pen position to the next
    std::vector<uint8_t> coverage;  // width x height, 0..255
};

class SizedFace {
public:
    // The face for a font description; nullptr when no face can be loaded or
    // the size is out of range.
    static std::shared_ptr<SizedFace> forFont(const FontDesc& font);

    SizedFace(FT_FaceRec_* face, int32_t emPixels, bool embolden, bool oblique);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    const FaceMetrics& metrics() const { return m_metrics; }
    const GlyphImage& glyph(char32_t codePoint);
    int32_t advance(char32_t codePoint) { return glyph(codePoint).advance; }

    // How many glyphs have been rasterised so far (for the cache's tests).
    int64_t renderedCount() const { return m_rendered; }

private:
    const GlyphImage& glyphAt(uint32_t glyphIndex);
    void measure();

    FT_FaceRec_* m_face;
    bool m_embolden;
    bool m_oblique;
    FaceMetrics m_metrics;
    std::vector<std::unique_ptr<GlyphImage>> m_glyphs;  // by glyph index
    std::array<const GlyphImage*, 128> m_ascii{};       // the common case, without a cmap lookup
    int64_t m_rendered = 0;
};

}  // namespace marlwick::text
