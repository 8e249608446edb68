#include "platform/text/TextDraw.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/text/TextFormat.h"
#include "support/Utf8.h"

namespace marlwick::text {
namespace {

constexpr int kEllipsisDots = 3;

// Rounds towards minus infinity, where plain division would round towards zero: 3 gives 1 and -3
// gives -2. Text wider than its rectangle is thus centred by the same rule as text that fits.
int64_t floorDiv2(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

struct TextChar {
    char32_t cp = 0;
    bool mnemonic = false;
};

// The characters of one line, with "&" prefixes taken out when asked.
class LineReader {
public:
    LineReader(const char* begin, const char* end, bool prefixes) : m_p(begin), m_end(end), m_prefixes(prefixes) {}

    // Returns false at the end of the line. "&&" yields one "&" that is not a mnemonic, and with
    // prefixes off "&" is an ordinary character.
    bool next(TextChar& c) {
        if (m_p == m_end) return false;
        char32_t cp = readUtf8(m_p, m_end);
        if (!m_prefixes || cp != U'&') {
            c = {cp, false};
            return true;
        }
        if (m_p == m_end) return false;  // a lone "&" at the end marks nothing and shows nothing
        cp = readUtf8(m_p, m_end);
        c = {cp, cp != U'&'};
        return true;
    }
    // Where the next character starts: a place the reader can restart from.
    const char* position() const { return m_p; }

private:
    const char* m_p;
    const char* m_end;
    bool m_prefixes;
};

struct LineSpan {
    const char* begin;
    const char* end;   // the break, or the text's end
    const char* next;  // past the break
};

// CR LF counts as one break. The line's end differs from the text's end whenever a break was
// found, even if nothing follows it; callers use this to tell whether another line comes.
LineSpan lineAt(const char* p, const char* end, bool singleLine) {
    if (singleLine) return {p, end, end};
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    const char* next = q;
    if (q < end) {
        next = q + 1;
        if (*q == '\r' && next < end && *next == '\n') ++next;
    }
    return {p, q, next};
}

// Must agree with the loop in drawText: a break at the very end opens one more, empty line, so
// "a\n" counts as 2 and an empty range as 1.
int64_t countLines(const char* p, const char* end, bool singleLine) {
    if (singleLine) return 1;
    int64_t lines = 1;
    while (p < end) {
        const LineSpan line = lineAt(p, end, false);
        if (line.end == end) break;
        ++lines;
        p = line.next;
    }
    return lines;
}

// What of a line is drawn: up to `cut` (or all), then `dots` periods.
struct Fitted {
    int64_t width = 0;  // drawn width, dots included; only known when `measured`
    const char* cut = nullptr;
    int dots = 0;
    bool measured = false;
};

// Measures a line and, with ellipsis on, finds where to cut it. With 50 pixels available,
// characters 10 wide and dots 4 wide, the last prefix that leaves room for 12 pixels of dots is 3
// characters (30 + 12 = 42). The sixth character takes the width to 60, so the line is cut after
// the third and is 42 wide. A line of exactly 50 is not cut.
Fitted fitLine(SizedFace& face, const LineSpan& line, bool prefixes, int64_t available, bool ellipsis) {
    const int64_t dotWidth = face.advance(U'.');
    const int64_t ellipsisWidth = kEllipsisDots * dotWidth;
    Fitted fit;
    fit.measured = true;
    const char* fitAt = line.begin;  // the longest prefix that leaves room for the dots
    int64_t fitWidth = 0;
    int64_t width = 0;
    LineReader reader(line.begin, line.end, prefixes);
    const char* before = reader.position();
    TextChar c;
    bool overflow = false;
    while (reader.next(c)) {
        // The reader has already moved past c, so the cut candidate is the position saved before
        // it was read.
        if (ellipsis && width + ellipsisWidth <= available) {
            fitAt = before;
            fitWidth = width;
        }
        width += face.advance(c.cp);
        if (ellipsis && width > available) {
            overflow = true;
            break;
        }
        before = reader.position();
    }
    if (!overflow) {
        fit.width = width;
        return fit;
    }
    fit.cut = fitAt;
    // When even three dots do not fit, as many as do are drawn, with no text before them: 9 pixels
    // and dots 4 wide give 2. A negative width gives none.
    fit.dots = ellipsisWidth <= available
                   ? kEllipsisDots
                   : static_cast<int>(dotWidth > 0 ? std::clamp<int64_t>(available / dotWidth, 0, kEllipsisDots) : 0);
    fit.width = fitWidth + fit.dots * dotWidth;
    return fit;
}

class LinePainter {
public:
    LinePainter(const Raster& raster, const TextStyle& style, bool hidePrefix)
        : m_raster(raster), m_style(style), m_face(*style.face), m_hidePrefix(hidePrefix) {
        // Past this pen position nothing more of a line can show.
        m_stopX = raster.clip().right - raster.dx() + m_face.metrics().emPixels;
    }

    void paint(const LineSpan& line, const Fitted& fit, bool prefixes, int64_t x, int64_t top) {
        const FaceMetrics& fm = m_face.metrics();
        // The baseline follows the reported ascent, not the face's own, so a font with fixed
        // metrics is placed by its fixed height.
        const int64_t baseline = top + m_style.metrics.tmAscent;
        // The offset is taken as the middle of the underline, so half the thickness comes off:
        // offset 3 and thickness 2 start 2 rows down. The line starts at least one row below the
        // baseline.
        const int64_t underlineTop = baseline + std::max(1, fm.underlineOffset - fm.underlineThickness / 2);
        const int64_t startX = x;
        LineReader reader(line.begin, fit.cut ? fit.cut : line.end, prefixes);
        TextChar c;
        while (x <= m_stopX && reader.next(c)) {
            const GlyphImage& g = m_face.glyph(c.cp);
            drawGlyph(g, x, baseline);
            if (c.mnemonic && !m_hidePrefix)
                m_raster.fill(x, underlineTop, x + g.advance, underlineTop + fm.underlineThickness, m_style.pixel);
            x += g.advance;
        }
        for (int i = 0; i < fit.dots && x <= m_stopX; ++i) {
            const GlyphImage& dot = m_face.glyph(U'.');
            drawGlyph(dot, x, baseline);
            x += dot.advance;
        }
        // The pen may have passed m_stopX by one advance; the decoration lines end there at the
        // latest.
        const int64_t endX = std::min(x, m_stopX);
        if (m_style.metrics.tmUnderlined)
            m_raster.fill(startX, underlineTop, endX, underlineTop + fm.underlineThickness, m_style.pixel);
        if (m_style.metrics.tmStruckOut) {
            const int64_t strikeTop = baseline - fm.strikeoutOffset;
            m_raster.fill(startX, strikeTop, endX, strikeTop + fm.strikeoutThickness, m_style.pixel);
        }
    }

private:
    void drawGlyph(const GlyphImage& g, int64_t x, int64_t baseline) {
        m_raster.blendMask(x + g.left, baseline - g.top, g.coverage.data(), g.width, g.height, g.width, m_style.pixel);
    }

    // The raster, style and face are held by reference and must outlive the painter.
    const Raster& m_raster;
    const TextStyle& m_style;
    SizedFace& m_face;
    bool m_hidePrefix;
    int64_t m_stopX;
};

}  // namespace

std::optional<int32_t> drawText(const Raster& target, const TextStyle& style, std::string_view text, Rect& rect,
                                uint32_t format) {
    const bool calc = format & DT_CALCRECT;
    if (text.empty() || !style.face) {
        if (calc) {
            rect.right = rect.left;
            rect.bottom = rect.top;
        }
        return 0;
    }
    const bool singleLine = format & DT_SINGLELINE;
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool ellipsis = format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS);
    const bool centre = format & DT_CENTER;
    const bool right = !centre && (format & DT_RIGHT);
    const int64_t lineHeight = int64_t{style.metrics.tmHeight} +
                               ((format & DT_EXTERNALLEADING) ? style.metrics.tmExternalLeading : 0);
    const int64_t available = rect.width64();

    int64_t firstTop = rect.top;
    if (singleLine && (format & DT_VCENTER))
        firstTop = rect.top + floorDiv2(rect.height64() - lineHeight);
    else if (singleLine && (format & DT_BOTTOM))
        firstTop = rect.bottom - lineHeight;

    const Raster raster = (format & DT_NOCLIP) ? target : target.narrowedTo(rect.left, rect.top, rect.right, rect.bottom);
    const char* p = text.data();
    const char* end = p + text.size();
    int64_t lines = 0;
    int64_t widest = 0;

    // Nothing can show, but the caller still gets the full height, so the lines are counted
    // without any glyph work.
    if (!calc && raster.isEmpty()) {
        lines = countLines(p, end, singleLine);
    } else {
        LinePainter painter(raster, style, format & DT_HIDEPREFIX);
        const int64_t emPixels = style.face->metrics().emPixels;
        // The clip is widened by an em above and below, since glyphs may reach outside their
        // line's box.
        const int64_t clipTop = raster.clip().top - raster.dy() - emPixels;
        const int64_t clipBottom = raster.clip().bottom - raster.dy() + emPixels;
        // Plain left-aligned drawing needs no width, so it skips the measuring pass; `widest` then
        // stays 0 and is not used.
        const bool measure = calc || ellipsis || centre || right;
        for (;;) {
            const LineSpan line = lineAt(p, end, singleLine);
            const int64_t top = firstTop + lines * lineHeight;
            // Without a positive line height, later lines would not lie further down, and stopping
            // here could lose visible ones.
            if (!calc && lineHeight > 0 && top >= clipBottom) {
                // Every further line lies below the clip: count them, draw none.
                lines += countLines(line.begin, end, singleLine);
                break;
            }
            Fitted fit;
            if (measure) fit = fitLine(*style.face, line, prefixes, available, ellipsis);
            widest = std::max(widest, fit.width);
            if (!calc && top + lineHeight > clipTop) {
                int64_t x = rect.left;
                if (centre) x += floorDiv2(available - fit.width);
                if (right) x = rect.right - fit.width;
                painter.paint(line, fit, prefixes, x, top);
            }
            ++lines;
            if (line.end == end) break;
            p = line.next;
        }
    }

    const int64_t height = lines * lineHeight;
    if (calc) {
        // `widest` is never below 0, so the right edge cannot fall under the 32-bit minimum and
        // only its upper limit is checked. On failure the rectangle is left unchanged.
        const int64_t newRight = rect.left + widest;
        const int64_t newBottom = rect.top + height;
        if (newRight > std::numeric_limits<int32_t>::max() || newBottom > std::numeric_limits<int32_t>::max() ||
            newBottom < std::numeric_limits<int32_t>::min())
            return std::nullopt;
        rect.right = static_cast<int32_t>(newRight);
        rect.bottom = static_cast<int32_t>(newBottom);
    }
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) return saturate(firstTop - rect.top + lineHeight);
    return saturate(height);
}

// Line breaks get no special treatment either: CR and LF add the advance of whatever glyph the
// face gives them.
int64_t textWidth(SizedFace& face, std::string_view text) {
    int64_t width = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) width += face.advance(readUtf8(p, end));
    return width;
}

}  // namespace marlwick::text
