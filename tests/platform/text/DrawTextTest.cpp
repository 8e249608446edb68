/*
 * Renders short texts with DrawTextA into small in-memory canvases and checks the pixels, the
 * return value and the rectangle it leaves behind. Many expected pictures are not stored: a test
 * works out where the text should land, draws it there with simpler flags and compares both
 * results as art() strings. The helpers extent and lineHeight measure in the font a new DC starts
 * with, so positions built from them fit draws made without a font description. inkOf reduces a
 * picture to its changed rectangle for tests that need only bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"
#include "support/HugeText.h"

namespace marlwick::test {
namespace {

// The mnemonic test slices art() by kW + 1 characters a row, and inkOf starts from these two
// values, so every buffer passed to inkOf should have this size.
constexpr int32_t kW = 120;
constexpr int32_t kH = 60;

class DrawText : public GdiTest {};

// What DrawTextA paints into a fresh kW x kH buffer, black on kBackground.
struct Drawn {
    PixelBuffer pixels;
    int32_t result = 0;
    // The rectangle as the call left it, which differs from the one passed in when DT_CALCRECT is
    // set.
    RECT rect;
};

// Takes rect by value, so the caller's copy survives DT_CALCRECT and can be reused for the next
// draw. Each call paints on its own canvas, so no ink carries over from one call to another.
// Without desc the DC keeps its starting font.
Drawn draw(const std::string& text, RECT rect, uint32_t format, const FontDesc* desc = nullptr) {
    Canvas c(kW, kH);
    HFONT font = desc ? CreateFontIndirect(*desc) : HFONT{};
    HGDIOBJ old = font ? SelectObject(c.dc, font) : HGDIOBJ{};
    const int32_t result = DrawTextA(c.dc, text, &rect, format);
    // The old font goes back first, because a font should not be deleted while a DC still has it
    // selected.
    if (font) {
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
    // Copies the pixels out, since the canvas ends with this function.
    return {*c.pixels, result, rect};
}

// Measures by explicit length in the default font of a new DC. The result says nothing about a
// draw that was given its own FontDesc.
int32_t extent(const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int32_t>(text.size()), &size);
    DeleteDC(dc);
    return size.width;
}

int32_t lineHeight() {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    DeleteDC(dc);
    return tm.tmHeight;
}

// The smallest rectangle holding every pixel the text changed.
RECT inkOf(const PixelBuffer& p) {
    // Starts inside out, so the first changed pixel sets all four edges. If nothing changed, right
    // and bottom stay 0, which tests read as "no ink". Right and bottom are exclusive: a single
    // pixel at x = 10 gives left 10 and right 11.
    RECT ink{kW, kH, 0, 0};
    for (int32_t y = 0; y < p.height(); ++y)
        for (int32_t x = 0; x < p.width(); ++x)
            if (p.pixel(x, y) != kBackground) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

// The longest prefix that leaves room for "...", as the ellipsis rule cuts.
std::string cutFor(const std::string& text, int32_t width) {
    std::string prefix;
    // Starts at n = 0 so that the bare dots are tried as well. If not even they fit, the prefix
    // stays empty and the answer is still "...", which is why the too-narrow case below does not
    // use this helper.
    for (std::size_t n = 0; n <= text.size(); ++n)
        if (extent(text.substr(0, n) + "...") <= width) prefix = text.substr(0, n);
    return prefix + "...";
}

TEST_F(DrawText, DrawsAtTheTopLeftOfItsRectangle) {
    const Drawn d = draw("Hello", {10, 5, 100, 50}, 0);
    const RECT ink = inkOf(d.pixels);
    EXPECT_EQ(d.result, lineHeight());
    // A glyph may leave a blank column before its first stroke, so the ink may start one pixel
    // inside the rectangle.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 11);
    EXPECT_GE(ink.top, 5);
    EXPECT_LT(ink.bottom, 5 + lineHeight());
    EXPECT_LE(ink.right, 10 + extent("Hello"));
    // The last glyph may likewise end in blank columns: up to two are accepted before the measured
    // width.
    EXPECT_GT(ink.right, 10 + extent("Hello") - 3);
}

TEST_F(DrawText, CentresEachLineHorizontally) {
    const std::string text = "Centred";
    const int32_t w = extent(text);
    // Covers no spare room, then even and odd amounts: w and w + 1 both give offset 0, w + 10 and
    // w + 11 both give 5.
    for (int32_t width : {w, w + 1, w + 10, w + 11, 100}) {
        const int32_t offset = (width - w) / 2;  // the spare odd pixel goes right
        const Drawn centred = draw(text, {5, 0, 5 + width, 20}, DT_CENTER);
        // Only the left edge moves. The right edge stays, so both draws are clipped alike.
        const Drawn left = draw(text, {5 + offset, 0, 5 + width, 20}, 0);
        EXPECT_EQ(art(centred.pixels), art(left.pixels)) << width;
    }
    // Wider than its rectangle (not clipped here) it overhangs both sides.
    const Drawn wide = draw(text, {40, 0, 40 + w - 10, 20}, DT_CENTER | DT_NOCLIP);
    // The spare room is -10 and half of it is -5, so the centred text starts at 40 - 5 = 35.
    const Drawn leftOfIt = draw(text, {35, 0, 100, 20}, DT_NOCLIP);
    EXPECT_EQ(art(wide.pixels), art(leftOfIt.pixels));
}

TEST_F(DrawText, WordEllipsisCutsWhatDoesNotFitAndEndsItWithDots) {
    const std::string text = "Employee Name";
    const int32_t full = extent(text);
    // The first width misses by a single pixel; the last leaves one pixel beside the dots.
    for (int32_t width : {full - 1, full - 9, 40, 25, extent("...") + 1}) {
        const std::string cut = cutFor(text, width);
        const Drawn d = draw(text, {2, 1, 2 + width, 30}, DT_WORD_ELLIPSIS);
        EXPECT_EQ(art(d.pixels), art(draw(cut, {2, 1, 2 + width, 30}, 0).pixels)) << width << " " << cut;
        EXPECT_LE(inkOf(d.pixels).right, 2 + width);
        // The header band's flags: cut, then centred.
        const Drawn centred = draw(text, {2, 1, 2 + width, 30}, DT_WORD_ELLIPSIS | DT_CENTER);
        EXPECT_EQ(art(centred.pixels), art(draw(cut, {2, 1, 2 + width, 30}, DT_CENTER).pixels)) << width;
    }
    // A text that fits exactly is left alone.
    EXPECT_EQ(art(draw(text, {0, 0, full, 20}, DT_WORD_ELLIPSIS).pixels), art(draw(text, {0, 0, full, 20}, 0).pixels));
    // Too narrow even for the dots: as many dots as fit.
    const int32_t dot = extent(".");
    // Here cutFor would still return "...", so the expected text is written out: two dots and no
    // letter.
    EXPECT_EQ(art(draw(text, {0, 0, 2 * dot, 20}, DT_WORD_ELLIPSIS).pixels),
              art(draw("..", {0, 0, 2 * dot, 20}, 0).pixels));
}

TEST_F(DrawText, BreaksLinesAtCrLfCrAndLf) {
    const int32_t h = lineHeight();
    // CR LF has to count as one break. The three breaks then give four lines; counting it as two
    // would give five and a result of 5 * h.
    const Drawn d = draw("one\r\ntwo\rthree\nfour", {3, 2, 110, 58}, DT_CENTER);
    EXPECT_EQ(d.result, 4 * h);
    Canvas expected(kW, kH);
    const char* lines[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i) {
        // Each line starts h lower but keeps the other three edges, so it is centred between the
        // same sides. With h = 13 the tops are 2, 15, 28 and 41.
        RECT r{3, 2 + i * h, 110, 58};
        // Intersecting with the same rectangle again changes nothing, so repeating this in the
        // loop does no harm.
        IntersectClipRect(expected.dc, 3, 2, 110, 58);
        DrawTextA(expected.dc, lines[i], &r, DT_CENTER);
    }
    EXPECT_EQ(art(d.pixels), expected.art());

    EXPECT_EQ(draw("a\n", {0, 0, 50, 50}, 0).result, 2 * h) << "a break at the end starts an empty line";
    // Empty lines advance like full ones: three breaks make four lines.
    EXPECT_EQ(draw("\n\n\n", {0, 0, 50, 50}, 0).result, 4 * h);
    const Drawn single = draw("one\r\ntwo", {0, 0, 110, 50}, DT_SINGLELINE);
    EXPECT_EQ(single.result, h);
    EXPECT_LT(inkOf(single.pixels).bottom, h) << "all on one line";
}

TEST_F(DrawText, ClipsToItsRectangleUnlessToldNotTo) {
    const std::string text = "WWWWWWWWWW";
    // Smaller than the text both ways, 20 pixels wide and 4 high, so clipping has to act on the
    // right and at the bottom.
    const RECT r{20, 10, 40, 14};
    const RECT clipped = inkOf(draw(text, r, 0).pixels);
    EXPECT_GE(clipped.left, r.left);
    EXPECT_GE(clipped.top, r.top);
    EXPECT_LE(clipped.right, r.right);
    EXPECT_LE(clipped.bottom, r.bottom);
    // An empty picture would pass the four checks above, because inkOf then gives left 120, top
    // 60, right 0 and bottom 0.
    EXPECT_GT(clipped.right, clipped.left) << "something shows";
    const RECT unclipped = inkOf(draw(text, r, DT_NOCLIP).pixels);
    EXPECT_GT(unclipped.right, r.right);
    EXPECT_GT(unclipped.bottom, r.bottom);
}

TEST_F(DrawText, TextColourOverATransparentBackground) {
    Canvas c(kW, kH);
    SetTextColor(c.dc, RGB(255, 0, 0));
    FontDesc big = ambientFont();
    // Large enough for strokes that hold fully covered pixels and for an O with an open middle,
    // both of which are checked below.
    big.size = 30;
    HFONT font = CreateFontIndirect(big);
    HGDIOBJ old = SelectObject(c.dc, font);
    RECT r{0, 0, kW, kH};
    DrawTextA(c.dc, "HO", &r, 0);
    SIZE h{}, ho{};
    GetTextExtentPoint32A(c.dc, "H", 1, &h);
    GetTextExtentPoint32A(c.dc, "HO", 2, &ho);
    SelectObject(c.dc, old);
    DeleteObject(font);
    const RECT ink = inkOf(*c.pixels);
    // The O spans from the width of "H" to the width of "HO", so the mean of the two is its
    // horizontal centre. The vertical centre comes from the ink.
    const Point insideO{(h.width + ho.width) / 2, (ink.top + ink.bottom) / 2};
    int solid = 0, untouched = 0;
    for (uint32_t p : c.pixels->pixels()) {
        // Buffer pixels hold red in bits 16 to 23, so uncovered background and fully covered text
        // each have one exact value.
        solid += p == 0xFF0000;
        untouched += p == kBackground;
        // Every other pixel is a blend of the two.
        const auto between = [](uint32_t v, uint32_t a, uint32_t b) { return v >= std::min(a, b) && v <= std::max(a, b); };
        // Red may only rise from 0x12 to 0xFF, while green and blue fall from 0x34 and 0x56 to 0;
        // between takes its ends in either order. The red shift is not masked, so a stray value in
        // the top byte fails here too.
        EXPECT_TRUE(between(p >> 16, 0x12, 0xFF) && between((p >> 8) & 0xFF, 0x34, 0) && between(p & 0xFF, 0x56, 0))
            << std::hex << p;
    }
    EXPECT_GT(solid, 50);
    EXPECT_GT(untouched, kW * kH / 2);
    EXPECT_EQ(c.pixels->pixel(insideO.x, insideO.y), kBackground) << "the inside of the O keeps what was beneath";
}

TEST_F(DrawText, AmpersandMarksAMnemonic) {
    const RECT r{0, 0, 100, 30};
    const std::string plain = art(draw("File", r, DT_NOPREFIX).pixels);
    const std::string marked = art(draw("&File", r, 0).pixels);
    EXPECT_NE(marked, plain) << "the F is underlined";
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    DeleteDC(dc);
    // The rows down to the baseline agree.
    const std::size_t baselineRow = static_cast<std::size_t>(tm.tmAscent) * (kW + 1);
    // A row of art() takes kW + 1 characters, so an ascent of 10 compares the first 1210. The
    // underline lies below them, which shows that the letters themselves did not move.
    EXPECT_EQ(marked.substr(0, baselineRow), plain.substr(0, baselineRow));
    // DT_HIDEPREFIX still swallows the ampersand but draws no underline, unlike DT_NOPREFIX, which
    // prints it.
    EXPECT_EQ(art(draw("&File", r, DT_HIDEPREFIX).pixels), plain);
    EXPECT_GT(inkOf(draw("&File", r, DT_NOPREFIX).pixels).right, inkOf(draw("File", r, DT_NOPREFIX).pixels).right)
        << "shown as it stands";
    // A doubled ampersand prints one and marks nothing.
    EXPECT_EQ(art(draw("a&&b", r, 0).pixels), art(draw("a&b", r, DT_NOPREFIX).pixels));
    // At the end of the text there is no letter to mark, so the ampersand just disappears.
    EXPECT_EQ(art(draw("ab&", r, 0).pixels), art(draw("ab", r, 0).pixels));
}

TEST_F(DrawText, CalcRectMeasuresWithoutDrawing) {
    const int32_t h = lineHeight();
    const Drawn d = draw("wide line\nx", {5, 6, 7, 8}, DT_CALCRECT);
    // Only left and top of the input survive. The widest line sets the right edge, here the first
    // and not the last, and the number of lines sets the bottom.
    EXPECT_EQ(d.rect, (RECT{5, 6, 5 + extent("wide line"), 6 + 2 * h}));
    EXPECT_EQ(d.result, 2 * h);
    EXPECT_EQ(inkOf(d.pixels).right, 0) << "nothing drawn";
    EXPECT_EQ(draw("", {5, 6, 7, 8}, DT_CALCRECT).rect, (RECT{5, 6, 5, 6}));
}

TEST_F(DrawText, SingleLinesCentreOrSitAtTheBottomVertically) {
    const int32_t h = lineHeight();
    const Drawn middle = draw("Mid", {0, 10, 50, 41}, DT_SINGLELINE | DT_VCENTER);
    // The result runs from the top of the rectangle to the bottom of the text, not just over the
    // line. With h = 13 in 31 rows, the gap above is 9 and the result 22.
    EXPECT_EQ(middle.result, (31 - h) / 2 + h);
    EXPECT_EQ(art(middle.pixels), art(draw("Mid", {0, 10 + (31 - h) / 2, 50, 41}, 0).pixels));
    const Drawn bottom = draw("Low", {0, 10, 50, 41}, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_EQ(bottom.result, 31);
    EXPECT_EQ(art(bottom.pixels), art(draw("Low", {0, 41 - h, 50, 41}, 0).pixels));
}

TEST_F(DrawText, FixedMetricsSetTheLineAdvance) {
    FontDesc fixed = ambientFont();
    // The fixed height replaces the font's own line height, so two lines give 40 and the second
    // starts at y = 20.
    fixed.fixedMetrics = FixedMetrics{20, 7};
    const Drawn two = draw("a\nb", {0, 0, 50, 60}, 0, &fixed);
    EXPECT_EQ(two.result, 40);
    Canvas expected(kW, kH);
    HFONT font = CreateFontIndirect(fixed);
    HGDIOBJ old = SelectObject(expected.dc, font);
    RECT first{0, 0, 50, 60}, second{0, 20, 50, 60};
    DrawTextA(expected.dc, "a", &first, 0);
    DrawTextA(expected.dc, "b", &second, 0);
    SelectObject(expected.dc, old);
    DeleteObject(font);
    EXPECT_EQ(art(two.pixels), expected.art());
}

TEST_F(DrawText, DecorationsOfTheFont) {
    FontDesc underlined = ambientFont();
    underlined.underline = true;
    FontDesc struck = ambientFont();
    struck.strikethrough = true;
    const RECT r{0, 0, 100, 30};
    // The letter a has no descender, so ink lower than this can only come from a decoration.
    const RECT plain = inkOf(draw("aaa", r, 0).pixels);
    const RECT under = inkOf(draw("aaa", r, 0, &underlined).pixels);
    EXPECT_GT(under.bottom, plain.bottom) << "a line under the baseline";
    EXPECT_NE(art(draw("aaa", r, 0, &struck).pixels), art(draw("aaa", r, 0).pixels));
    EXPECT_EQ(inkOf(draw("aaa", r, 0, &struck).pixels).bottom, plain.bottom) << "struck through, not under";
}

TEST_F(DrawText, AnyInputIsSafe) {
    const int32_t h = lineHeight();
    struct Case {
        const char* name;
        // A std::string, because one case holds a NUL: built from the literal without its length,
        // that text would end after the a.
        std::string text;
        RECT rect;
        uint32_t format;
        int32_t result;
    };
    // The result is the height laid out, however little of it shows: a zero rectangle still gives
    // one line, and a million breaks give 1,000,001 lines, 13,000,013 pixels at 13 each. The
    // extreme rectangle is wider than an int32_t can hold, so right - left must not be computed in
    // that type. Its lower bound is written as -2147483647 - 1 because 2147483648 is no int
    // literal.
    const std::vector<Case> cases = {
        {"invalid UTF-8", "\xFF\xC0\xAF\xED\xA0\x80\xF4\x90", {0, 0, 100, 30}, 0, h},
        {"NUL inside", std::string("a\0b", 3), {0, 0, 100, 30}, 0, h},
        {"empty", "", {0, 0, 100, 30}, 0, 0},
        {"zero rectangle", "text", {10, 10, 10, 10}, 0, h},
        {"inverted rectangle", "text", {50, 40, 10, 10}, DT_CENTER | DT_WORD_ELLIPSIS, h},
        {"extreme rectangle", "text", {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647}, DT_CENTER, h},
        {"far off", "text", {2147483600, 2147483600, 2147483647, 2147483647}, DT_NOCLIP, h},
        {"huge line", std::string(2'000'000, 'x'), {0, 0, 100, 30}, DT_CENTER | DT_WORD_ELLIPSIS, h},
        {"huge line, centred without ellipsis", std::string(2'000'000, 'x'), {0, 0, 100, 30}, DT_CENTER, h},
        {"a million lines", std::string(1'000'000, '\n'), {0, 0, 100, 30}, 0, 1'000'001 * h},
    };
    for (const Case& k : cases) {
        const Drawn d = draw(k.text, k.rect, k.format);
        EXPECT_EQ(d.result, k.result) << k.name;
        if (!(k.format & DT_NOCLIP)) {
            const RECT ink = inkOf(d.pixels);
            // With no ink, left is still kW and says nothing about clipping.
            if (ink.right > 0) {
                // Pixels start at 0 even when the rectangle starts far to the left of the buffer.
                EXPECT_GE(ink.left, std::max(0, k.rect.left)) << k.name;
                EXPECT_LE(ink.right, k.rect.right) << k.name;
            }
        }
    }
    Canvas c(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(DrawTextA(c.dc, nullptr, 3, &r, 0), 0);
    EXPECT_EQ(DrawTextA(c.dc, "abc", 3, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(c.dc, "ab\0cd", -1, &r, DT_CALCRECT), h) << "a negative count stops at the NUL";
    EXPECT_EQ(r.right, extent("ab"));
}

// -1 is the one count that means "up to the NUL". Any other negative count is
// a length that wrapped on its way here, and reading up to a NUL would run
// past a text that has none: the call fails and draws or measures nothing.
TEST_F(DrawText, OnlyMinusOneMeansUpToTheNul) {
    const std::string blank = Canvas(kW, kH).art();
    // Includes the lowest value, which has no positive counterpart in int32_t, so negating it
    // would overflow.
    for (const int32_t count : {-2, -3, INT32_MIN, static_cast<int32_t>(INT32_MIN + 5)}) {
        Canvas c(kW, kH);
        RECT r{0, 0, 100, 30};
        EXPECT_EQ(DrawTextA(c.dc, "abc", count, &r, 0), 0) << count;
        EXPECT_EQ(c.art(), blank) << count;
        EXPECT_EQ(DrawTextA(c.dc, "abc", count, &r, DT_CALCRECT), 0) << count;
        // A failed measurement must leave the caller's rectangle as it was.
        EXPECT_EQ(r, (RECT{0, 0, 100, 30})) << count;
    }
    Canvas c(kW, kH);
    RECT r{0, 0, 100, 30};
    // The same text and rectangle do draw with -1, so the blank pictures above are due to the
    // count alone.
    EXPECT_EQ(DrawTextA(c.dc, "abc", -1, &r, 0), lineHeight());
    EXPECT_NE(c.art(), blank);
}

// The text overload takes a text of any length: beyond what a count can say
// it draws the longest prefix a count can, as a shorter text would draw.
TEST_F(DrawText, TheTextOverloadDrawsThePrefixOfAHugeText) {
    // Forty letters are wider than the 100 pixels, so the ellipsis cuts within them and a longer
    // text should look the same.
    const std::string start(40, 'x');
    const RECT rect{0, 0, 100, 30};
    const Drawn expected = draw(start, rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    // Cast to int32_t, the first size would turn into INT32_MIN and be refused, and the second
    // into 5 and draw just five letters.
    for (const std::size_t size : {std::size_t{INT32_MAX} + 1, (std::size_t{1} << 32) + 5}) {
        HugeText text(size);
        // GTEST_SKIP leaves the whole test, so if the first size cannot be had the second is not
        // tried.
        if (!text.ok()) {
            GTEST_SKIP() << "no address space for a text of " << size << " bytes";
        }
        text.put(0, start);
        Canvas c(kW, kH);
        RECT r = rect;
        EXPECT_EQ(DrawTextA(c.dc, text.view(), &r, DT_SINGLELINE | DT_END_ELLIPSIS), lineHeight()) << size;
        EXPECT_EQ(art(*c.pixels), art(expected.pixels)) << size;
    }
}

}  // namespace
}  // namespace marlwick::test
