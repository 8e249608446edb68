// The fast loader against the literal two-pass algorithm, on generated files:
// random bytes from an alphabet that favours the characters the rules care
// about, and files built from realistic and awkward fields. Any difference in
// the counts or in any cell (also outside the table) fails with the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "textengine/DelimitedLoaderLevels.h"
#include "textengine/MarkedText.h"
#include "textengine/TextDecoding.h"
#include "textengine/Windows1252.h"
#include "support/HostFixture.h"
#include "support/LiteralLoader.h"
#include "support/PieceOrders.h"

namespace marlwick {
namespace {

using test::firstDifference;
using test::literalDecode;
using test::literalLoad;

std::string escaped(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

constexpr blocks::SimdLevel kLevels[] = {blocks::SimdLevel::Portable, blocks::SimdLevel::Sse2,
                                         blocks::SimdLevel::Avx2};

DecodedText copyOf(const DecodedText& text) {
    return {ByteBuffer::copyOf(text.bytes.data(), text.bytes.size()), text.start, text.size, text.encoding, text.firstInvalid};
}

// Worker counts for the parallel path: one (the one-thread path), a few, and
// more than most generated texts have lines.
constexpr unsigned kWorkers[] = {1, 2, 3, 7, 16};

// Decoding and both passes, fast (at every instruction-set level this machine
// runs, on one thread, and in parallel at every worker count) and literal;
// the first difference or nothing.
std::optional<std::string> compareLoaders(std::string_view file, ImportFormats format, const LoadLimits& limits = {}) {
    const std::string literalText = literalDecode(file);
    const auto literal = literalLoad(literalText, format, limits);
    // The level that takes the parallel paths, and the seed of the shuffled
    // order, follow from the input alone: a failing input fails again on its
    // own, whatever ran before it.
    const std::size_t variant = std::hash<std::string_view>{}(file) + static_cast<std::size_t>(format);
    blocks::SimdLevel parallelLevel = kLevels[variant % std::size(kLevels)];
    if (!blocks::simdLevelSupported(parallelLevel)) parallelLevel = blocks::SimdLevel::Portable;
    for (const auto level : kLevels) {
        if (!blocks::simdLevelSupported(level)) continue;
        // The UTF-8 check in pieces at every worker count, at one level per
        // input in turn.
        for (const unsigned workers : kWorkers) {
            if (level != parallelLevel) break;
            const DecodedText inPieces =
                decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()), LoadThreads{workers, 0});
            const std::string_view text(inPieces.bytes.data() + inPieces.start, inPieces.size);
            if (text != literalText)
                return "decoded text differs with " + std::to_string(workers) + " workers: \"" + escaped(text) +
                       "\", literal \"" + escaped(literalText) + "\"";
        }
        DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()), LoadThreads{1});
        const std::string_view fastText(decoded.bytes.data() + decoded.start, decoded.size);
        if (fastText != literalText)
            return "decoded text differs: fast \"" + escaped(fastText) + "\", literal \"" + escaped(literalText) +
                   "\"";
        // The parallel path at every worker count, at one level per input in
        // turn (the levels are proved equal on one thread); the threshold
        // lowered to nothing, so that even these short texts take it.
        // Both widths of the table's entries: the 8-byte one is what the
        // largest files get.
        for (const unsigned workers : kWorkers) {
            if (level != parallelLevel) break;
            const LoadThreads threads{workers, 0};
            for (const TableWidth width : {TableWidth::Fitting, TableWidth::Wide}) {
                if (auto difference = firstDifference(
                        parseDelimitedAt(level, copyOf(decoded), format, limits, {}, threads, width), literal))
                    return *difference + " (level " + std::to_string(static_cast<int>(level)) + ", " +
                           std::to_string(workers) + " workers" + (width == TableWidth::Wide ? ", wide" : "") + ")";
            }
        }
        // The most pieces once more, run on this thread backwards and
        // shuffled: no piece relies on another having run before it.
        for (const auto& order : {PiecesInOrder::Order(test::backwards), test::shuffled(variant)}) {
            if (level != parallelLevel) break;
            const PiecesInOrder inOrder(order);
            const LoadThreads threads{kWorkers[std::size(kWorkers) - 1], 0};
            const DecodedText inPieces = decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()), threads);
            if (std::string_view(inPieces.bytes.data() + inPieces.start, inPieces.size) != literalText)
                return "decoded text differs with the pieces out of order";
            if (auto difference = firstDifference(parseDelimitedAt(level, copyOf(decoded), format, limits, {}, threads),
                                                  literal))
                return *difference + " (level " + std::to_string(static_cast<int>(level)) + ", pieces out of order)";
        }
        if (auto difference = firstDifference(parseDelimitedAt(level, std::move(decoded), format, limits), literal))
            return *difference + " (level " + std::to_string(static_cast<int>(level)) + ")";
    }
    return std::nullopt;
}

class Generator {
public:
    explicit Generator(uint64_t seed) : m_rng(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }

    // Random bytes, weighted towards line ends, separators, quotes and spaces.
    // `utf8` keeps the file valid UTF-8 by writing high characters as whole
    // sequences; otherwise single high bytes make it Windows-1252 (mostly).
    std::string randomBytes(std::size_t length, bool utf8) {
        static const char kLetters[] = "abcxyzABC019.$";
        std::string s;
        while (s.size() < length) {
            const int pick = below(100);
            if (pick < 12) s += '\r';
            else if (pick < 20) s += '\n';
            else if (pick < 28) s += '\t';
            else if (pick < 38) s += ',';
            else if (pick < 47) s += '"';
            else if (pick < 56) s += ' ';
            else if (pick < 58) s += '\0';
            else if (pick < 66) s += utf8 ? highCharacter() : std::string(1, static_cast<char>(0x80 + below(128)));
            else s += kLetters[below(sizeof kLetters - 1)];
        }
        return s;
    }

    std::string highCharacter() {
        static const char* const kChars[] = {"\xC2\xA3", "\xE2\x82\xAC", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF"};
        return kChars[below(5)];
    }

    // One field as a person's spreadsheet might write it, or an awkward one.
    std::string field(bool comma) {
        static const char* const kNames[] = {"Smith, John", "O'Brien", "Mary \"May\" Lee", "Zoë", "  padded  "};
        static const char* const kAmounts[] = {"\xE2\x82\xAC" "1,234.50", "$12.00", "\xC2\xA3 7", "-3.25", "1,000,000"};
        switch (below(9)) {
        case 0: return "";
        case 1: return std::string(static_cast<std::size_t>(below(3)), ' ');
        case 2: return std::to_string(below(100000));
        case 3: return quoted(kNames[below(5)]);
        case 4: return comma ? quoted(kAmounts[below(5)]) : kAmounts[below(5)];
        case 5: return std::string(" ") + kNames[below(5)] + " ";
        case 6: return "2024-0" + std::to_string(1 + below(9)) + "-1" + std::to_string(below(10));
        case 7: return "a\nb";  // a lone LF is text
        default: return "\"\"";
        }
    }

    static std::string quoted(std::string_view text) {
        std::string s = "\"";
        for (char c : text) {
            if (c == '"') s += '"';
            s += c;
        }
        return s + '"';
    }

    std::string line(bool comma, int fields) {
        std::string s;
        for (int f = 0; f < fields; ++f) {
            if (f) s += comma && !chance(5) ? ',' : '\t';
            s += field(comma);
        }
        if (chance(5)) s += comma ? ",\"never closed, x" : "\"never closed\tx";
        return s;
    }

    std::string terminator() {
        const int pick = below(10);
        return pick < 6 ? "\r\n" : pick < 9 ? "\r" : "\n\r";
    }

    // A file of lines of a few fields, some empty lines, maybe one very wide
    // line, and any ending from none to two terminators.
    std::string structuredFile(bool comma) {
        std::string s;
        const int lines = below(30);
        const int wideLine = chance(30) ? below(lines + 1) : -1;
        for (int l = 0; l < lines; ++l) {
            if (chance(10)) {
                s += terminator();
                continue;
            }
            s += line(comma, l == wideLine ? 200 + below(800) : 1 + below(6));
            if (l + 1 < lines) s += terminator();
        }
        for (int t = below(3); t > 0; --t) s += terminator();
        return s;
    }

    // The same text as Windows-1252, as an older program would save it.
    static std::string toWindows1252(const std::string& utf8) {
        std::string out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            if (utf8.compare(i, 3, "\xE2\x82\xAC") == 0) out += '\x80', i += 2;
            else if (utf8.compare(i, 2, "\xC2\xA3") == 0) out += '\xA3', i += 1;
            else if (utf8.compare(i, 2, "\xC3\xAB") == 0) out += '\xEB', i += 1;
            else out += utf8[i];
        }
        return out;
    }

private:
    std::mt19937_64 m_rng;
};

constexpr ImportFormats kFormats[] = {eTabFormat, eCommaFormat, static_cast<ImportFormats>(2),
                                      static_cast<ImportFormats>(-1)};

TEST(LoaderDifferential, RandomBytes) {
    Generator gen(20240611);
    for (int i = 0; i < 4000; ++i) {
        const std::size_t length = static_cast<std::size_t>(gen.chance(90) ? gen.below(80) : gen.below(3000));
        const int kind = gen.below(5);
        std::string file = gen.randomBytes(length, kind >= 2);
        if (kind == 4 && !file.empty())  // valid UTF-8 but for one byte, anywhere
            file[static_cast<std::size_t>(gen.below(static_cast<int>(file.size())))] =
                static_cast<char>(0x80 + gen.below(128));
        if (kind == 3 || (kind != 2 && gen.chance(30))) file = "\xEF\xBB\xBF" + file;
        for (ImportFormats format : {eTabFormat, eCommaFormat}) {
            const auto difference = compareLoaders(file, format);
            ASSERT_FALSE(difference) << *difference << "\ncase " << i << ", format " << format << ", file \""
                                     << escaped(file) << "\"";
        }
    }
}

TEST(LoaderDifferential, StructuredFiles) {
    Generator gen(7);
    for (int i = 0; i < 1500; ++i) {
        const ImportFormats format = kFormats[gen.below(4)];
        std::string file = gen.structuredFile(format == eCommaFormat);
        const int encoding = gen.below(3);
        if (encoding == 1) file = "\xEF\xBB\xBF" + file;
        if (encoding == 2) file = Generator::toWindows1252(file);
        const auto difference = compareLoaders(file, format);
        ASSERT_FALSE(difference) << *difference << "\ncase " << i << ", format " << format << ", file \""
                                 << escaped(file) << "\"";
    }
}

// Files ending at or next to a 64-byte block edge, of plain text with one
// separator, quote or line end somewhere in their last bytes (the writes of
// the second pass then stay right behind its reads), or a few anywhere.
TEST(LoaderDifferential, BlockEdges) {
    Generator gen(64);
    const std::string kDropped[] = {"\r", "\r\n", ",", "\"", "\t", " "};
    for (std::size_t length : {63u, 64u, 65u, 127u, 128u, 129u, 192u, 255u, 256u, 257u}) {
        std::vector<std::string> files;
        for (const auto& dropped : kDropped) {
            for (std::size_t at = length - 10; at + dropped.size() <= length; ++at) {
                std::string file(length, 'x');
                file.replace(at, dropped.size(), dropped);
                files.push_back(file);
            }
        }
        for (int i = 0; i < 40; ++i) {
            std::string file(length, 'y');
            for (int k = gen.below(5); k > 0; --k)
                file[static_cast<std::size_t>(gen.below(static_cast<int>(length)))] = "\r,\" "[gen.below(4)];
            files.push_back(file);
        }
        for (const auto& file : files) {
            for (ImportFormats format : {eTabFormat, eCommaFormat}) {
                const auto difference = compareLoaders(file, format);
                ASSERT_FALSE(difference) << *difference << "\nlength " << length << ", format " << format
                                         << ", file \"" << escaped(file) << "\"";
            }
        }
    }
}

TEST(LoaderDifferential, Limits) {
    struct Case {
        std::string file;
        LoadLimits limits;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"a\tb\tc\r\nd\r\n", {2, 3}, true},
        {"a\tb\tc\r\nd\r\n", {1, 3}, false},
        {"a\tb\tc\r\nd\r\n", {2, 2}, false},
        {"\r\n\r\n", {2, 0}, true},  // empty lines have no field
        {"\r\n\r\n", {1, 0}, false},
        {"", {0, 0}, true},
        {"x", {0, 5}, false},
        {"a,\"b,c\",d", {1, 3}, true},  // a quoted comma is no separator
        {"a,\"b,c\",d", {1, 2}, false},
    };
    for (const auto& c : cases) {
        for (ImportFormats format : {eTabFormat, eCommaFormat}) {
            const bool loads = parseDelimited(decodeFileText(ByteBuffer::copyOf(c.file.data(), c.file.size())),
                                              format, c.limits)
                                   .has_value();
            const bool literalLoads = literalLoad(c.file, format, c.limits).has_value();
            EXPECT_EQ(loads, literalLoads) << escaped(c.file) << " format " << format;
            if (format == eCommaFormat || c.file.find(',') == std::string::npos) {
                EXPECT_EQ(loads, c.loads) << escaped(c.file) << " format " << format;
            }
        }
    }

    Generator gen(99);
    for (int i = 0; i < 1500; ++i) {
        const ImportFormats format = kFormats[gen.below(2)];
        const std::string file = gen.chance(50) ? gen.structuredFile(format == eCommaFormat)
                                                : gen.randomBytes(static_cast<std::size_t>(gen.below(120)), false);
        const LoadLimits limits{gen.below(12), gen.below(12)};
        const auto difference = compareLoaders(file, format, limits);
        ASSERT_FALSE(difference) << *difference << "\ncase " << i << ", limits " << limits.maxLines << "/"
                                 << limits.maxFieldsPerLine << ", file \"" << escaped(file) << "\"";
    }
}

std::string startsText(const std::vector<std::size_t>& starts) {
    std::string out;
    for (const std::size_t s : starts) out += (out.empty() ? "" : " ") + std::to_string(s);
    return out;
}

// A piece boundary at every kind of line end: each case names where the
// text is cut and where the piece must then start, and the pieces joined
// must give the literal loader's document in both formats at every level.
TEST(LoaderDifferential, PieceBoundaries) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> cuts;
        std::vector<std::size_t> starts;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"a lone LF is text, not a line end", "ab\ncd\r\nef", {3}, {0, 7}},
        {"right after a lone CR", "ab\rcd\ref", {3}, {0, 3}},
        {"right after a CR LF", "ab\r\ncd\r\nef", {4}, {0, 4}},
        {"between the CR and the LF of one line end", "ab\r\ncd", {3}, {0, 4}},
        {"a CR LF at the very end, cut inside it", "ab\r\n", {3}, {0}},
        {"before an empty line", "ab\r\r\ncd", {3}, {0, 3}},
        {"after an empty line", "ab\r\r\ncd", {5}, {0, 5}},
        {"a piece of nothing but an empty line", "ab\r\r\ncd", {3, 5}, {0, 3, 5}},
        {"a text of empty lines", "\r\r\n\r\r", {1, 2, 3, 4}, {0, 1, 3, 4}},
        {"an LF after a CR LF starts the next line", "a\r\n\nb\r\nc", {3}, {0, 3}},
        {"a quoted field around a CR LF", "a,\"b\r\nc\",d\r\ne", {6}, {0, 6}},
        {"a quoted field around a lone CR", "\"x\ry\",z\rw", {3}, {0, 3}},
        {"a quoted lone LF is text", "\"x\ny\",z\r\nw", {3}, {0, 9}},
        {"a quote left open over the cut", "a,\"open\rb,c\"d\r", {8}, {0, 8}},
        {"the last line without an end", "ab\r\ncd", {4}, {0, 4}},
        {"the last line without an end, one byte long", "ab\r\nc", {4}, {0, 4}},
        {"no line start after the cut", "ab\r\ncdef", {5}, {0}},
        {"in the middle of a line", "abc\rdef", {1}, {0, 4}},
        {"cuts that meet at one line start", "abcdef\rg", {1, 2, 3}, {0, 7}},
        {"a cut before the start already made", "a\rb\rc\rd", {4, 3, 5}, {0, 4, 6}},
        {"spaces to trim on both sides of the cut", "a  \r  b ,\t c \r", {4}, {0, 4}},
        {"separators at both ends of a piece", ",\t\r,\t\r\t,", {3, 6}, {0, 3, 6}},
        {"NUL bytes and high characters", "\0\xC3\xA9\r\xE2\x82\xAC\0\r"s, {4}, {0, 4}},
        {"every line its own piece", "a\rb\r\nc\r\rd", {1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 5, 7, 8}},
    };
    for (const auto& c : cases) {
        const auto* text = reinterpret_cast<const unsigned char*>(c.text.data());
        EXPECT_EQ(startsText(pieceStarts(text, c.text.size(), c.cuts)), startsText(c.starts)) << c.what;
        for (ImportFormats format : {eTabFormat, eCommaFormat}) {
            const auto literal = literalLoad(c.text, format);
            for (const auto level : kLevels) {
                if (!blocks::simdLevelSupported(level)) continue;
                const DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(c.text.data(), c.text.size()));
                ASSERT_EQ(decoded.start, 0u) << c.what;
                const auto difference =
                    firstDifference(parseDelimitedInPiecesAt(level, copyOf(decoded), format, {}, {}, c.cuts), literal);
                EXPECT_FALSE(difference) << *difference << "\n" << c.what << ", format " << format << ", level "
                                         << static_cast<int>(level);
                // Each piece stored before the one ahead of it.
                const PiecesInOrder lastFirst(test::backwards);
                const auto backwardsDifference =
                    firstDifference(parseDelimitedInPiecesAt(level, copyOf(decoded), format, {}, {}, c.cuts), literal);
                EXPECT_FALSE(backwardsDifference) << *backwardsDifference << "\n" << c.what << ", format " << format
                                                  << ", level " << static_cast<int>(level) << ", backwards";
            }
        }
    }
}

// The UTF-8 check in pieces, with the cuts (at size x i / workers) falling on
// every byte of short texts: inside two-, three- and four-byte sequences, on
// each of their continuation bytes, and in texts whose only fault is a run
// of continuation bytes, a sequence cut short or an overlong form at a cut.
// Each decodes as the whole text does on one thread.
TEST(LoaderDifferential, Utf8CheckedInPieces) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"s,
        "\xEF\xBB\xBF\xE2\x82\xAC,\xF0\x9F\x98\x80\r\xC3\xA9\xC3\xA9\xC3\xA9"s,
        "ab\xF0\x9F\x98\x80\x80" "cd\xE2\x82\xAC\xE2\x82\xAC"s,  // four continuation bytes in a row
        "ab\xE2\x82\xAC\xE2\x82 cd\xF0\x9F\x98\x80\xF0\x9F"s,  // sequences cut short
        "ab\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80z"s,  // overlong, surrogate, beyond U+10FFFF
        "\xEF\xBB\xBF\xE2\x82\xAC\x82\xAC,\xF0\x9F\x98"s,           // marked, with broken sequences
    };
    for (const std::string& text : texts) {
        const std::string literal = literalDecode(text);
        for (const auto level : kLevels) {
            if (!blocks::simdLevelSupported(level)) continue;
            for (unsigned workers = 2; workers <= text.size() + 1; ++workers) {
                const DecodedText decoded =
                    decodeFileTextAt(level, ByteBuffer::copyOf(text.data(), text.size()), LoadThreads{workers, 0});
                ASSERT_EQ(std::string_view(decoded.bytes.data() + decoded.start, decoded.size), literal)
                    << escaped(text) << ", level " << static_cast<int>(level) << ", " << workers << " workers";
            }
        }
    }
}

std::string_view textOf(const DecodedText& decoded) {
    return {decoded.bytes.data() + decoded.start, decoded.size};
}

// Each text, decoded on one thread, is of `encoding` and reads as the literal
// decode; decoded on 2, 3 and 7 workers with the threshold at nothing (so in
// chunks, down to one byte each), it reads the same, at every level.
void expectChunkedDecodeAsAlone(const std::vector<std::string>& texts, TextEncoding encoding) {
    for (const std::string& text : texts) {
        const std::string literal = literalDecode(text);
        for (const auto level : kLevels) {
            if (!blocks::simdLevelSupported(level)) continue;
            const DecodedText alone = decodeFileTextAt(level, ByteBuffer::copyOf(text.data(), text.size()), LoadThreads{1});
            ASSERT_EQ(alone.encoding, encoding) << escaped(text);
            const std::string_view aloneText = textOf(alone);
            ASSERT_EQ(aloneText, literal) << escaped(text) << ", level " << static_cast<int>(level);
            for (const unsigned workers : {2u, 3u, 7u}) {
                const DecodedText decoded =
                    decodeFileTextAt(level, ByteBuffer::copyOf(text.data(), text.size()), LoadThreads{workers, 0});
                ASSERT_EQ(textOf(decoded), aloneText)
                    << escaped(text) << ", level " << static_cast<int>(level) << ", " << workers << " workers";
            }
        }
    }
}

// A text over the real threshold decoded on 2 and 7 workers, in chunks of
// their full size, reads as `aloneText`.
void expectLargeDecodeOnWorkers(const std::string& large, std::string_view aloneText) {
    for (const unsigned workers : {2u, 7u}) {
        const DecodedText decoded = decodeFileTextAt(blocks::bestSimdLevel(),
                                                     ByteBuffer::copyOf(large.data(), large.size()), LoadThreads{workers});
        ASSERT_TRUE(textOf(decoded) == aloneText) << workers << " workers";
    }
}

// The Windows-1252 decode in chunks (a short text's chunks are a few bytes
// each, down to one) gives what the one-thread decode gives, and that the
// literal decode: a high byte at every position of a text, so on both sides
// of every chunk boundary; texts of nothing but bytes that take three bytes
// each, where one chunk's output covers the input of many later ones; texts
// shorter than one chunk per worker; and the real threshold, with chunks of
// their full size. Empty input decodes to nothing.
TEST(LoaderDifferential, Windows1252DecodedInChunks) {
    std::vector<std::string> texts = {"\x80", "a\x9F", "\xE9z", "\x80\x81\x82"};
    for (const char high : {'\x80', '\xE9', '\xFF'}) {
        for (std::size_t at = 0; at < 200; ++at) {
            std::string text(200, 'x');
            text[at] = high;
            texts.push_back(text);
        }
    }
    for (const std::size_t length : {5u, 63u, 64u, 65u, 300u, 5000u}) {
        std::string dense;
        for (std::size_t i = 0; i < length; ++i) dense += static_cast<char>(0x80 + i % 32);
        texts.push_back(dense);
    }
    Generator gen(1252);
    for (int i = 0; i < 20; ++i)
        texts.push_back(gen.randomBytes(static_cast<std::size_t>(gen.below(3000)), false) + '\x85');
    expectChunkedDecodeAsAlone(texts, TextEncoding::Windows1252);
    for (const auto level : kLevels) {
        if (!blocks::simdLevelSupported(level)) continue;
        EXPECT_EQ(decodeWindows1252(level, ByteBuffer{}, LoadThreads{7, 0}).size(), 0u);
    }

    std::string large;
    while (large.size() <= LoadThreads::kParallelBytes + 4096) {
        large += gen.randomBytes(static_cast<std::size_t>(gen.below(2000)), false);
        large += std::string(static_cast<std::size_t>(gen.below(3000)), '\x93');  // a dense stretch
    }
    const DecodedText alone = decodeFileTextAt(blocks::bestSimdLevel(), ByteBuffer::copyOf(large.data(), large.size()),
                                               LoadThreads{1});
    ASSERT_EQ(alone.encoding, TextEncoding::Windows1252);
    expectLargeDecodeOnWorkers(large, textOf(alone));
}

// A marked file with broken sequences decoded in chunks (one byte each in a
// short text) gives what the one-thread decode gives, and that the literal
// decode: a broken byte at every position of a text; valid two-, three- and
// four-byte sequences shifted over every cut, with a broken byte after them;
// long runs of continuation bytes, alone and after a lead; texts of nothing
// but broken bytes; a long valid text with one broken byte at its very end;
// the mark with a sequence cut short; and the real threshold, with chunks of
// their full size and a run of continuation bytes longer than one. The mark
// alone decodes to nothing.
TEST(LoaderDifferential, MarkedDecodedInChunks) {
    using namespace std::string_literals;
    const std::string mark = "\xEF\xBB\xBF";
    std::vector<std::string> texts = {mark + "\xE2\x82", mark + "\xF0\x9F\x98", mark + "\xC3", mark + "\x80",
                                      mark + "a\xE2\x82\xAC\xE2\x82" "b\xF0\x9F\x98"};
    for (const char broken : {'\x80', '\xC3', '\xE2', '\xFF'}) {
        for (std::size_t at = 0; at < 200; ++at) {
            std::string text = mark + std::string(200, 'x');
            text[mark.size() + at] = broken;
            texts.push_back(text);
        }
    }
    for (const std::string& sequence : {"\xC3\xA9"s, "\xE2\x82\xAC"s, "\xF0\x9F\x98\x80"s}) {
        for (std::size_t shift = 0; shift < 24; ++shift) {
            std::string text = mark + std::string(shift, 'a');
            for (int i = 0; i < 12; ++i) text += sequence;
            texts.push_back(text + '\x80');
            texts.push_back(text + '\x80' + sequence + sequence + 'z');
        }
    }
    for (const std::string& lead : {""s, "\xE2"s, "\xF0\x9F"s, "\xC3\xA9"s})
        texts.push_back(mark + "ab" + lead + std::string(5000, '\x80') + "\xE2\x82\xAC");
    texts.push_back(mark + std::string(300, '\xFF'));
    texts.push_back(mark + std::string(301, '\xF0'));
    std::string valid = mark;
    Generator gen(0xBB);
    while (valid.size() < 3000) valid += gen.highCharacter() + "abc,\r\n";
    texts.push_back(valid + '\xE2');
    texts.push_back(valid + '\x80');
    for (int i = 0; i < 20; ++i)
        texts.push_back(mark + gen.randomBytes(static_cast<std::size_t>(gen.below(3000)), gen.chance(50)) + '\x85');
    expectChunkedDecodeAsAlone(texts, TextEncoding::Utf8WithMark);
    for (const auto level : kLevels) {
        if (!blocks::simdLevelSupported(level)) continue;
        for (const unsigned workers : {1u, 7u}) {
            const DecodedText decoded = decodeMarked(level, ByteBuffer::copyOf(mark.data(), mark.size()),
                                                     LoadThreads{workers, 0});
            EXPECT_EQ(decoded.size, 0u) << workers << " workers";
        }
    }

    std::string large = mark;
    while (large.size() <= LoadThreads::kParallelBytes + 4096) {
        large += gen.randomBytes(static_cast<std::size_t>(gen.below(3000)), gen.chance(75));
        if (gen.chance(2)) large += std::string(static_cast<std::size_t>(gen.below(3000)), '\x80');
    }
    large.insert(large.size() / 2, std::string((std::size_t{3} << 20) / 2, '\xBF'));
    const DecodedText alone = decodeFileTextAt(blocks::bestSimdLevel(), ByteBuffer::copyOf(large.data(), large.size()),
                                               LoadThreads{1});
    const std::string_view aloneText = textOf(alone);
    ASSERT_EQ(aloneText, literalDecode(large));
    expectLargeDecodeOnWorkers(large, aloneText);
}

// Pieces cut at every byte of generated texts (at 300 bytes spread evenly
// over a longer one), one cut and a pair of cuts a few bytes apart, so that
// each line end, the 64-byte block edges and texts with a byte-order mark
// all meet a boundary.
TEST(LoaderDifferential, PiecesCutEverywhere) {
    Generator gen(4242);
    for (int i = 0; i < 60; ++i) {
        const ImportFormats format = kFormats[gen.below(2)];
        std::string file = gen.chance(50) ? gen.structuredFile(format == eCommaFormat)
                                          : gen.randomBytes(static_cast<std::size_t>(60 + gen.below(200)), true);
        if (gen.chance(30)) file = "\xEF\xBB\xBF" + file;
        const auto literal = literalLoad(literalDecode(file), format);
        const DecodedText decoded =
            decodeFileTextAt(blocks::bestSimdLevel(), ByteBuffer::copyOf(file.data(), file.size()));
        const std::size_t step = std::max<std::size_t>(1, decoded.size / 300);
        for (std::size_t cut = 1; cut < decoded.size; cut += step) {
            for (const std::vector<std::size_t>& cuts :
                 {std::vector<std::size_t>{cut}, std::vector<std::size_t>{cut, cut + 1 + cut % 5}}) {
                const auto difference = firstDifference(
                    parseDelimitedInPiecesAt(blocks::bestSimdLevel(), copyOf(decoded), format, {}, {}, cuts), literal);
                ASSERT_FALSE(difference) << *difference << "\ncase " << i << ", cut " << cut << ", format "
                                         << format << ", file \"" << escaped(file) << "\"";
            }
        }
    }
}

// The memory check is asked exactly as on one thread: not at all when a
// limit refuses the text, otherwise once, with the same bytes; and when it
// refuses, the parallel load is refused too.
TEST(LoaderDifferential, ParallelMemoryCheckAsOnOneThread) {
    Generator gen(555);
    for (int i = 0; i < 400; ++i) {
        const ImportFormats format = kFormats[gen.below(2)];
        const std::string file = gen.structuredFile(format == eCommaFormat);
        const LoadLimits limits = gen.chance(50) ? LoadLimits{} : LoadLimits{gen.below(40), gen.below(40)};
        const bool fits = gen.chance(70);
        const DecodedText decoded = decodeFileText(ByteBuffer::copyOf(file.data(), file.size()));
        auto asked = [&](const LoadThreads& threads, bool& loads) {
            std::vector<uint64_t> bytes;
            MemoryCheck memory;
            memory.fits = [&](uint64_t b) {
                bytes.push_back(b);
                return fits;
            };
            memory.callerBytesPerLine = 6;
            loads = parseDelimited(copyOf(decoded), format, limits, memory, threads).has_value();
            return bytes;
        };
        bool loadsAlone = false;
        const auto alone = asked({1, 0}, loadsAlone);
        EXPECT_EQ(loadsAlone, literalLoad(std::string_view(decoded.bytes.data() + decoded.start, decoded.size), format, limits).has_value() && fits)
            << escaped(file);
        for (const unsigned workers : kWorkers) {
            bool loads = false;
            EXPECT_EQ(asked({workers, 0}, loads), alone) << workers << " workers, " << escaped(file);
            EXPECT_EQ(loads, loadsAlone) << workers << " workers, " << escaped(file);
        }
        // With the pieces run backwards.
        const PiecesInOrder lastFirst(test::backwards);
        bool loads = false;
        EXPECT_EQ(asked({7, 0}, loads), alone) << "backwards, " << escaped(file);
        EXPECT_EQ(loads, loadsAlone) << "backwards, " << escaped(file);
    }
}

// A text over the real threshold, at the machine's worker count and at a
// few fixed ones, in one piece a worker and in small pieces, many a worker,
// in both widths of the table: lines of realistic fields with every kind of
// line end. With small pieces, stretches begin inside the table's blocks of
// fields as well as at their starts.
TEST(LoaderDifferential, ParallelOverTheThreshold) {
    Generator gen(8086);
    for (ImportFormats format : {eCommaFormat, eTabFormat}) {
        std::string file;
        while (file.size() <= LoadThreads::kParallelBytes + 4096) {
            file += gen.line(format == eCommaFormat, 1 + gen.below(8));
            file += gen.chance(5) ? "\r\r\n" : gen.terminator();
        }
        file += gen.line(format == eCommaFormat, 3);  // the last line without an end
        const auto literal = literalLoad(literalDecode(file), format);
        ASSERT_TRUE(literal);
        const DecodedText decoded = decodeFileText(ByteBuffer::copyOf(file.data(), file.size()));
        for (const unsigned workers : {0u, 1u, 2u, 7u, 16u}) {
            for (const std::size_t pieceBytes : {LoadThreads::kPieceBytes, std::size_t{64} << 10}) {
                for (const TableWidth width : {TableWidth::Fitting, TableWidth::Wide}) {
                    const LoadThreads threads{workers, LoadThreads::kParallelBytes, pieceBytes};
                    const auto difference = firstDifference(
                        parseDelimitedAt(blocks::bestSimdLevel(), copyOf(decoded), format, {}, {}, threads, width),
                        literal);
                    ASSERT_FALSE(difference) << *difference << "\n"
                                             << workers << " workers, pieces of " << pieceBytes << ", format "
                                             << format << (width == TableWidth::Wide ? ", wide" : "");
                }
            }
        }
    }
}

// The whole OpenFile path (reading the file, decoding, both passes, the
// control's counts and cell reads) against the literal loader.
using LoaderDifferentialThroughOpenFile = test::HostFixture;

TEST_F(LoaderDifferentialThroughOpenFile, GeneratedFiles) {
    Generator gen(31337);
    for (int i = 0; i < 150; ++i) {
        const ImportFormats format = kFormats[gen.below(4)];
        const std::string file = gen.chance(50) ? gen.structuredFile(format == eCommaFormat)
                                                : gen.randomBytes(static_cast<std::size_t>(gen.below(400)), false);
        ASSERT_TRUE(tryLoad(file, format)) << escaped(file);
        const auto literal = literalLoad(literalDecode(file), format);
        ASSERT_TRUE(literal);
        ASSERT_EQ(grid.Rows(), literal->rows) << escaped(file);
        ASSERT_EQ(grid.Cols(), literal->cols) << escaped(file);
        for (int32_t r = 0; r <= literal->rows; ++r) {
            for (int32_t c = 0; c < literal->cols; ++c)
                ASSERT_EQ(grid.GetCellText(r, c), literal->cells[r][c]) << r << "," << c << " " << escaped(file);
            EXPECT_EQ(grid.GetCellText(r, literal->cols), "");
        }
        EXPECT_EQ(grid.GetCellText(literal->rows + 1, 0), "");
    }
}

}  // namespace
}  // namespace marlwick
