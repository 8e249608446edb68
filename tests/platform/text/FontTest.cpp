/*
 * Creates fonts from FontDesc values and checks the metrics a DC reports for them, which
 * descriptions are refused, and how often glyphs are rendered. metricsOf carries a description
 * through creation, selection and measurement, so the metric tests compare what a DC reports and
 * not the description itself. The last test reads a counter on the face behind a font before and
 * after drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"
#include "platform/text/SizedFace.h"

namespace marlwick::test {
namespace {

class Fonts : public GdiTest {};

// Puts the old font back before deleting the new one. A failed measurement is recorded but does
// not stop the calling test, so the cleanup still runs.
TEXTMETRICA metricsOf(const FontDesc& desc) {
    TEXTMETRICA tm;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirect(desc);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return tm;
}

TEST_F(Fonts, AmbientFontIsSansSerifAtEightPoints) {
    const FontDesc ambient = ambientFont();
    EXPECT_EQ(ambient.name, "DejaVu Sans");
    EXPECT_EQ(ambient.size, 8.0);
    EXPECT_FALSE(ambient.bold());
    // A DC starts with it.
    TEXTMETRICA fromDc;
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(GetTextMetricsA(dc, &fromDc));
    DeleteDC(dc);
    const TEXTMETRICA tm = metricsOf(ambient);
    EXPECT_EQ(fromDc.tmHeight, tm.tmHeight);
    // 8 points at 96 dpi are an em of 11 pixels; DejaVu Sans lines are 13 high.
    EXPECT_EQ(tm.tmHeight, 13);
    // Ascent and descent add up to the 13 of the height, and the internal leading is that height
    // less the em of 11.
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_EQ(tm.tmItalic, 0);
    EXPECT_EQ(tm.tmDigitizedAspectY, 96);
}

TEST_F(Fonts, MetricsFollowTheDescription) {
    FontDesc big = ambientFont();
    big.size = 16;
    FontDesc styled = ambientFont();
    styled.setBold(true);
    styled.italic = true;
    styled.underline = true;
    styled.strikethrough = true;
    // Expected back unchanged in tmCharSet.
    styled.charset = 238;
    const TEXTMETRICA small = metricsOf(ambientFont());
    const TEXTMETRICA large = metricsOf(big);
    const TEXTMETRICA s = metricsOf(styled);
    // The sizes round separately: 8 points go up from 10.67 to 11 pixels, 16 go down from 21.33 to
    // 21. So large may fall a little short of 2 * 13 = 26, and 24 is accepted.
    EXPECT_GE(large.tmHeight, 2 * small.tmHeight - 2) << "twice the size, about twice the height";
    EXPECT_EQ(large.tmHeight, large.tmAscent + large.tmDescent);
    EXPECT_EQ(s.tmWeight, 700);
    EXPECT_NE(s.tmItalic, 0);
    EXPECT_NE(s.tmUnderlined, 0);
    EXPECT_NE(s.tmStruckOut, 0);
    EXPECT_EQ(s.tmCharSet, 238);
}

TEST_F(Fonts, FixedMetricsAreReportedExactly) {
    // Zero and negative heights are reported as given, not clamped, and ascent and descent must
    // still add up to them.
    for (int32_t height : {10, 13, 15, 7, 16, 0, -5}) {
        FontDesc desc = ambientFont();
        desc.fixedMetrics = FixedMetrics{height, 7};
        const TEXTMETRICA tm = metricsOf(desc);
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAveCharWidth, 7);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
    }
}

TEST_F(Fonts, BoldIsAWeightOf700OrMore) {
    FontDesc d;
    d.weight = 699;
    EXPECT_FALSE(d.bold());
    d.weight = 900;
    EXPECT_TRUE(d.bold());
    // setBold does not remember the earlier weight: 900 becomes 400 when turned off and 700, not
    // 900, when turned on again.
    d.setBold(false);
    EXPECT_EQ(d.weight, 400);
    d.setBold(true);
    EXPECT_EQ(d.weight, 700);
}

TEST_F(Fonts, UnknownFamiliesFallBackToSomeFaceAndBadSizesFail) {
    FontDesc unknown = ambientFont();
    // The name also ends in a byte that is not valid UTF-8, so the lookup has to cope with that as
    // well as with an unknown family.
    unknown.name = "No Such Family \xFF";
    HFONT font = CreateFontIndirect(unknown);
    EXPECT_TRUE(font);
    DeleteObject(font);

    // NaN compares false with everything, so a check for size <= 0 alone would let it through.
    for (double size : {0.0, -8.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9}) {
        FontDesc bad = ambientFont();
        bad.size = size;
        EXPECT_FALSE(CreateFontIndirect(bad)) << size;
    }
    FontDesc tiny = ambientFont();
    tiny.size = 0.1;  // rounds to no pixels: drawn one pixel high
    font = CreateFontIndirect(tiny);
    EXPECT_TRUE(font);
    DeleteObject(font);
}

TEST_F(Fonts, GlyphsAreRasterisedOncePerSize) {
    FontDesc desc = ambientFont();
    desc.size = 23;  // a size no other test uses, so its cache starts empty
    HFONT font = CreateFontIndirect(desc);
    // The counts below mean something only if this is the same face that the selected font draws
    // with.
    auto face = text::SizedFace::forFont(desc);
    ASSERT_TRUE(face);
    Canvas c(200, 40);
    HGDIOBJ old = SelectObject(c.dc, font);
    RECT r{0, 0, 200, 40};
    // Counted as a difference, so glyphs rendered earlier would not be added to the six.
    const int64_t before = face->renderedCount();
    DrawTextA(c.dc, "cache me", &r, 0);
    const int64_t afterFirst = face->renderedCount();
    EXPECT_EQ(afterFirst - before, 6) << "c a h e m and the space";
    // The same six glyphs in another order and at other positions: a cache that depended on
    // position would render again.
    for (int i = 0; i < 3; ++i) DrawTextA(c.dc, "me cache", &r, 0);
    EXPECT_EQ(face->renderedCount(), afterFirst);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

}  // namespace
}  // namespace marlwick::test
