// The fast loader against the literal two-pass algorithm, on generated files:
// random bytes from an alphabet that favours the characters the rules care
// about, and files built from realistic and awkward fields. Any difference in
// the counts or in any cell (also outside the table) fails with the input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/DelimitedLoaderLevels.h"
#include "document/TextDecoding.h"
#include "support/HostFixture.h"
#include "support/LiteralLoader.h"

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

// Decoding and both passes, fast (at every instruction-set level this machine
// runs) and literal; the first difference or nothing.
std::optional<std::string> compareLoaders(std::string_view file, ImportFormats format, const LoadLimits& limits = {}) {
    const std::string literalText = literalDecode(file);
    const auto literal = literalLoad(literalText, format, limits);
    for (const auto level : kLevels) {
        if (!blocks::simdLevelSupported(level)) continue;
        DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()));
        const std::string_view fastText(decoded.bytes.data() + decoded.start, decoded.size);
        if (fastText != literalText)
            return "decoded text differs: fast \"" + escaped(fastText) + "\", literal \"" + escaped(literalText) +
                   "\"";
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
