/*
 * Turns a font description into a FreeType face at one pixel size and hands out its glyphs as
 * coverage bitmaps. A request resolves the font file, looks in a process-wide cache and opens the
 * face only on a miss; the new object then owns that face and measures it. A glyph index is
 * rasterised once and its image kept for the life of the object, with a second, direct table for
 * ASCII. Measuring may itself ask for a glyph, so the glyph table has to be sized first.
 */
#include "platform/text/SizedFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstring>
#include <map>
#include <string>

#include "platform/text/FontResolver.h"
#include "support/Checked.h"

namespace marlwick::text {
namespace {

// Distinct sizes a process keeps around once no font object uses them.
constexpr std::size_t kCacheLimit = 32;
// No real face has more; a corrupt one is not allowed to make us allocate more.
constexpr long kMaxGlyphs = 1 << 20;

// FreeType is initialised on the first call only. A failure is remembered as nullptr, so later
// calls do not try again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

struct CacheKey {
    std::string path;
    int32_t faceIndex;
    int32_t emPixels;
    bool bold;
    bool italic;
    auto operator<=>(const CacheKey&) const = default;
};

std::map<CacheKey, std::shared_ptr<SizedFace>>& cache() {
    static std::map<CacheKey, std::shared_ptr<SizedFace>> faces;
    return faces;
}

// A use count of 1 means the map holds the last reference. Faces still held elsewhere stay, so the
// cache can grow past its limit while they are in use.
void evictUnused() {
    auto& faces = cache();
    for (auto it = faces.begin(); it != faces.end();)
        it = it->second.use_count() == 1 ? faces.erase(it) : std::next(it);
}

}  // namespace

std::shared_ptr<SizedFace> SizedFace::forFont(const FontDesc& font) {
    const std::optional<int32_t> em = pixelsPerEm(font.size);
    FT_Library lib = library();
    if (!em || !lib) return nullptr;
    const std::optional<FontFile> file = resolveFontFile(font.name, font.weight, font.italic);
    if (!file) return nullptr;

    // The key holds the resolved path rather than the requested name, so two names that resolve to
    // the same file share one face.
    CacheKey key{file->path, file->faceIndex, *em, font.bold(), font.italic};
    auto& faces = cache();
    if (auto it = faces.find(key); it != faces.end()) return it->second;

    FT_Face face = nullptr;
    if (FT_New_Face(lib, file->path.c_str(), file->faceIndex, &face) != 0) return nullptr;
    // The zero check on units_per_EM protects the division in measure(). A width of 0 tells
    // FreeType to use the same size as the height.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(*em))) {
        // No SizedFace owns the face yet, so it has to be released here.
        FT_Done_Face(face);
        return nullptr;
    }
    // Style the face lacks is made up: a bold request on a regular face is
    // emboldened, an italic one slanted.
    const bool embolden = font.bold() && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    const bool oblique = font.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    auto sized = std::make_shared<SizedFace>(face, *em, embolden, oblique);

    if (faces.size() >= kCacheLimit) evictUnused();
    faces.emplace(std::move(key), sized);
    return sized;
}

SizedFace::SizedFace(FT_FaceRec_* face, int32_t emPixels, bool embolden, bool oblique)
    : m_face(face), m_embolden(embolden), m_oblique(oblique) {
    m_metrics.emPixels = emPixels;
    // At least one slot is kept, even for a face that reports no glyphs, because glyphAt falls
    // back to index 0.
    m_glyphs.resize(static_cast<std::size_t>(std::clamp<long>(face->num_glyphs, 1, kMaxGlyphs)));
    measure();
}

SizedFace::~SizedFace() { FT_Done_Face(m_face); }

void SizedFace::measure() {
    const FT_Face f = m_face;
    const double scale = static_cast<double>(m_metrics.emPixels) / f->units_per_EM;
    auto px = [scale](double units) { return static_cast<int32_t>(roundHalfEven(units * scale)); };
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    const bool hasOs2 = os2 && os2->version != 0xFFFF;

    // The line box is the clipping box the face's OS/2 table declares for its
    // whole character set, so that a line advance fits every glyph.
    double ascentUnits = f->ascender;
    double descentUnits = -f->descender;
    if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    FaceMetrics& m = m_metrics;
    m.ascent = px(ascentUnits);
    m.descent = px(descentUnits);
    if (hhea) {
        // The part of the line gap that the taller line box has already used up is taken off. With
        // a gap of 200 units, a box of 2300 and an hhea height of 2200, 100 units remain; a
        // negative rest becomes 0.
        const double gap = hhea->Line_Gap - ((ascentUnits + descentUnits) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, px(gap));
    }
    m.maxCharWidth = px(f->max_advance_width);
    // The fallback renders "x" through the glyph cache, so it also counts in m_rendered.
    m.aveCharWidth = hasOs2 && os2->xAvgCharWidth > 0 ? px(os2->xAvgCharWidth) : advance(U'x');
    // FreeType gives positions below the baseline as negative; the sign is turned to match
    // FaceMetrics.
    m.underlineOffset = px(-f->underline_position);
    m.underlineThickness = std::max(1, px(f->underline_thickness));
    if (hasOs2 && os2->yStrikeoutSize > 0) {
        m.strikeoutOffset = px(os2->yStrikeoutPosition);
        m.strikeoutThickness = std::max(1, px(os2->yStrikeoutSize));
    } else {
        m.strikeoutOffset = m.ascent / 3;
        m.strikeoutThickness = m.underlineThickness;
    }
    m.fixedPitch = FT_IS_FIXED_WIDTH(f);
}

const GlyphImage& SizedFace::glyph(char32_t codePoint) {
    if (codePoint < m_ascii.size()) {
        const GlyphImage*& cached = m_ascii[codePoint];
        // The pointer stays valid because each image is allocated on its own and its slot is never
        // emptied or replaced.
        if (!cached) cached = &glyphAt(FT_Get_Char_Index(m_face, codePoint));
        return *cached;
    }
    return glyphAt(FT_Get_Char_Index(m_face, codePoint));
}

const GlyphImage& SizedFace::glyphAt(uint32_t glyphIndex) {
    if (glyphIndex >= m_glyphs.size()) glyphIndex = 0;
    std::unique_ptr<GlyphImage>& slot = m_glyphs[glyphIndex];
    if (slot) return *slot;

    auto g = std::make_unique<GlyphImage>();
    // If loading fails, the empty image with advance 0 is stored all the same, so the glyph is not
    // tried again on every draw.
    if (FT_Load_Glyph(m_face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot s = m_face->glyph;
        // Both styling steps change the outline, so they must come before rendering. The advance
        // is read after them because emboldening can widen it.
        if (m_oblique) FT_GlyphSlot_Oblique(s);
        if (m_embolden) FT_GlyphSlot_Embolden(s);
        // Advances are in 1/64 pixel; adding 32 rounds to the nearest: 480 (7.5 pixels) becomes
        // 512 >> 6 = 8.
        g->advance = static_cast<int32_t>((s->advance.x + 32) >> 6);
        if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL) == 0 && s->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bm = s->bitmap;
            g->left = s->bitmap_left;
            g->top = s->bitmap_top;
            g->width = static_cast<int32_t>(bm.width);
            g->height = static_cast<int32_t>(bm.rows);
            g->coverage.resize(static_cast<std::size_t>(g->width) * static_cast<std::size_t>(g->height));
            const int pitch = bm.pitch;
            for (int32_t y = 0; y < g->height; ++y) {
                // A negative pitch stores the rows bottom-up.
                const int32_t memRow = pitch >= 0 ? y : g->height - 1 - y;
                // Source rows are |pitch| bytes apart, which may be more than the width, while
                // coverage is packed without gaps.
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(memRow) * std::abs(pitch);
                if (g->width > 0) std::memcpy(g->coverage.data() + static_cast<std::size_t>(y) * g->width, src, g->width);
            }
        }
    }
    ++m_rendered;
    slot = std::move(g);
    return *slot;
}

}  // namespace marlwick::text
