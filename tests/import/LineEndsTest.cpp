// Files whose lines end in LF alone reach the control through a CR LF copy:
// a 100 MB LF file gives the same rows as its CR LF twin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "marlwick/LineEnds.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

// Writes `lines` comma-separated lines ending in `lineEnd`, with a quoted
// field holding a comma on every line.
std::string writeLines(const std::filesystem::path& path, int lines, const char* lineEnd) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::string chunk;
    for (int i = 0; i < lines; ++i) {
        chunk += "W" + std::to_string(i) + ",\"Name " + std::to_string(i % 977) + ", X\"," +
                 std::to_string(i % 100) + ".25,\xE2\x82\xAC" + std::to_string(i % 5000) + lineEnd;
        if (chunk.size() > (1 << 20) || i + 1 == lines) {
            EXPECT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), f), chunk.size());
            chunk.clear();
        }
    }
    std::fclose(f);
    return path.string();
}

TEST(LineEndsTest, ScanTellsLineEndsAndNulBytes) {
    test::TempDir dir;
    std::string error;
    struct Case {
        std::string bytes;
        bool lf, cr, nul, lfLineEnds;
    };
    const Case cases[] = {
        {"a\nb\n", true, false, false, true},
        {"a\r\nb\r\n", true, true, false, false},
        {"a\r\nb\nc", true, true, false, false},  // a lone LF inside a CR LF file is a cell's
        {"no line end", false, false, false, false},
        {std::string("a\0b\n", 4), true, false, true, true},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        std::optional<FileScan> scan = scanFile(dir.write("f", c.bytes), error);
        ASSERT_TRUE(scan);
        EXPECT_EQ(scan->lineFeed, c.lf) << c.bytes;
        EXPECT_EQ(scan->carriageReturn, c.cr) << c.bytes;
        EXPECT_EQ(scan->nulByte, c.nul) << c.bytes;
        EXPECT_EQ(scan->lfLineEnds(), c.lfLineEnds) << c.bytes;
        EXPECT_EQ(scan->size, c.bytes.size());
    }
    EXPECT_FALSE(scanFile((dir.path() / "missing").string(), error));
    EXPECT_EQ(error, (dir.path() / "missing").string() + ": No such file or directory");
    EXPECT_FALSE(scanFile(dir.path().string(), error));
    EXPECT_EQ(error, dir.path().string() + ": is a directory");
}

TEST(LineEndsTest, CopyIsRemovedWithItsOwner) {
    test::TempDir dir;
    const std::string source = dir.write("lf.txt", "a\nb\n\nc");
    std::string path;
    {
        CrLfCopy copy;
        std::string error;
        ASSERT_TRUE(copy.write(source, error)) << error;
        path = copy.path();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        char buffer[32] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buffer, n), "a\r\nb\r\n\r\nc");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(withCrLf("x\ny\n"), "x\r\ny\r\n");
}

TEST(LineEndsTest, HundredMegabyteLfFileLoadsAsItsCrLfTwin) {
    test::TempDir dir;
    // About 36 bytes a line: 2.9 million lines make the LF file 100 MB.
    constexpr int kLines = 2'900'000;
    const std::string lf = writeLines(dir.path() / "lf.csv", kLines, "\n");
    const std::string crlf = writeLines(dir.path() / "crlf.csv", kLines, "\r\n");
    ASSERT_GE(std::filesystem::file_size(lf), 100u << 20);

    HeadlessHost lfHost(300, 200);
    HeadlessHost twinHost(300, 200);
    {
        CrLfCopy copy;
        std::string error;
        ASSERT_TRUE(copy.write(lf, error)) << error;
        ASSERT_TRUE(lfHost.control().OpenFile(copy.path(), eCommaFormat));
    }
    ASSERT_TRUE(twinHost.control().OpenFile(crlf, eCommaFormat));
    const Tabulon& a = lfHost.control();
    const Tabulon& b = twinHost.control();
    EXPECT_EQ(a.Rows(), kLines - 1);
    EXPECT_EQ(b.Rows(), kLines - 1);
    ASSERT_EQ(a.Cols(), 4);
    EXPECT_EQ(b.Cols(), 4);
    // Every cell of rows spread over the file, the last row included.
    std::vector<int32_t> rows;
    for (int32_t r = 0; r <= a.Rows(); r += a.Rows() / 997) rows.push_back(r);
    rows.push_back(a.Rows());
    for (int32_t r : rows)
        for (int32_t c = 0; c < a.Cols(); ++c) ASSERT_EQ(a.GetCellText(r, c), b.GetCellText(r, c)) << r << "," << c;
    EXPECT_EQ(a.GetCellText(0, 1), "Name 0, X");
    EXPECT_EQ(a.GetCellValue(3, 3).units, b.GetCellValue(3, 3).units);

    // Without the copy the same file is one line of line feeds.
    HeadlessHost raw(300, 200);
    ASSERT_TRUE(raw.control().OpenFile(writeLines(dir.path() / "small.csv", 30, "\n"), eCommaFormat));
    EXPECT_EQ(raw.control().Rows(), 0);
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

TEST(LineEndsTest, CopyHasNoNameInTheTemporaryFolder) {
    test::TempDir dir;
    const std::filesystem::path tmp = dir.path() / "tmp";
    std::filesystem::create_directory(tmp);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    {
        CrLfCopy copy;
        std::string error;
        ASSERT_TRUE(copy.write(dir.write("lf.txt", "a\nb\n"), error)) << error;
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
        HeadlessHost host(300, 200);
        ASSERT_TRUE(host.control().OpenFile(copy.path(), eTabFormat));
        EXPECT_EQ(host.control().Rows(), 1);
    }
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

TEST(LineEndsTest, ScanMakesTheCopyInItsPassOnlyForLfLineEnds) {
    test::TempDir dir;
    for (auto [bytes, copied] : {std::pair{std::string("a\nb\n"), true}, std::pair{std::string("a\r\nb\n"), false},
                                 std::pair{std::string("a\nb\0", 4), false}, std::pair{std::string("ab"), false}}) {
        CrLfCopy copy;
        std::string error;
        ASSERT_TRUE(scanFile(dir.write("f.txt", bytes), error, &copy)) << error;
        EXPECT_EQ(!copy.path().empty(), copied) << bytes;
        if (!copied) continue;
        std::FILE* f = std::fopen(copy.path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[16] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buffer, n), "a\r\nb\r\n");
    }
}

TEST(LineEndsTest, FormatFromTheContentWithTheNameAsAHint) {
    struct Case {
        const char* name;
        std::string bytes;
        ImportFormats format;
        bool note;
    };
    const std::vector<Case> cases = {
        {"a.txt", "a,b,c\r\n1,2,3\r\n4,5,6\r\n", eCommaFormat, true},
        {"a.csv", "a\tb,x\tc\r\n1\t2\t3\r\n4\t\"5,6,7\"\t8\r\n", eTabFormat, true},
        {"a.csv", "a,\"b\tc\",d\r\n1,2,3\r\n", eCommaFormat, false},
        {"a.txt", "a\tb\r\n1\t2\r\n", eTabFormat, false},
        // Quoted separators and line breaks are text.
        {"a.txt", "\"x,y\"\t\"1\n2,3\"\r\nz\tw\r\n", eTabFormat, false},
        // One column, or both separators fitting: the name decides.
        {"a.txt", "alpha\r\nbeta\r\n", eTabFormat, false},
        {"a.csv", "alpha\r\nbeta\r\n", eCommaFormat, false},
        {"a.csv", "a,b\tc\r\nd,e\tf\r\n", eCommaFormat, false},
        // A single line, perhaps cut short: no evidence.
        {"a.txt", "a,b,c", eTabFormat, false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        std::string error;
        const std::string path = dir.write(c.name, c.bytes);
        std::optional<FileScan> scan = scanFile(path, error);
        ASSERT_TRUE(scan) << error;
        const FormatChoice choice = formatOf(*scan, path);
        EXPECT_EQ(choice.format, c.format) << c.bytes;
        EXPECT_EQ(!choice.note.empty(), c.note) << c.bytes << choice.note;
    }
    std::string error;
    const std::string path = dir.write("t.txt", "a,b\r\nc,d\r\n");
    EXPECT_EQ(formatOf(*scanFile(path, error), path).note,
              path + ": its lines hold comma-separated fields, though its name says tab; loaded as comma-separated "
                     "(--tab to load it as its name says)");
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

// UTF-16 code units as a file's bytes, after the mark of their order.
std::string utf16File(std::u16string_view units, Utf16Order order) {
    const bool big = order == Utf16Order::BigEndian;
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}

std::string copied(const CrLfCopy& copy) {
    std::FILE* f = std::fopen(copy.path().c_str(), "rb");
    if (!f) return "(no copy)";
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// A file that begins with a UTF-16 mark is scanned as the text it holds and
// always copied, as UTF-8; its LF line ends become CR LF unless kept.
TEST(LineEndsTest, Utf16TextIsScannedAndCopiedAsTheUtf8ItHolds) {
    constexpr auto LE = Utf16Order::LittleEndian;
    constexpr auto BE = Utf16Order::BigEndian;
    // 524,286 units after the mark fill the scan's first mebibyte but for
    // one unit: the pair after them is cut between two reads.
    const std::u16string beforeCut(524'286, u'x');
    struct Case {
        const char* name;
        std::string bytes;
        bool keepLf;
        std::string text;  // the copy
        bool lfLineEnds, nul;
    };
    const Case cases[] = {
        {"LF lines", utf16File(u"a\tb\nS\u00E9\td\n", LE), false, "a\tb\r\nS\xC3\xA9\td\r\n", true, false},
        {"LF lines kept", utf16File(u"a\nb", LE), true, "a\nb", true, false},
        {"CR LF lines, big-endian", utf16File(u"S\u00E1n\r\nx\ny\r\n", BE), false, "S\xC3\xA1n\r\nx\ny\r\n", false,
         false},
        {"a pair", utf16File(u"\U0001F600!", BE), false, "\xF0\x9F\x98\x80!", false, false},
        {"a first half alone", utf16File(u"\xD83Dx", LE), false, "\xEF\xBF\xBDx", false, false},
        {"a second half alone", utf16File(u"\xDE00", LE), false, "\xEF\xBF\xBD", false, false},
        {"a last byte of no unit", utf16File(u"a", LE) + "b", false, "a\xEF\xBF\xBD", false, false},
        {"the mark alone", utf16File(u"", LE), false, "", false, false},
        {"a NUL character", utf16File(std::u16string_view(u"a\0b", 3), LE), false, std::string("a\0b", 3), false, true},
        {"a pair cut between reads", utf16File(beforeCut + u"\U0001F600y", LE), false,
         std::string(beforeCut.size(), 'x') + "\xF0\x9F\x98\x80y", false, false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        CrLfCopy copy;
        std::string error;
        const std::optional<FileScan> scan = scanFile(dir.write("u.txt", c.bytes), error, &copy, c.keepLf);
        ASSERT_TRUE(scan) << c.name << ": " << error;
        EXPECT_TRUE(scan->utf16) << c.name;
        EXPECT_EQ(scan->size, c.bytes.size()) << c.name;
        EXPECT_EQ(scan->lfLineEnds(), c.lfLineEnds) << c.name;
        EXPECT_EQ(scan->nulByte, c.nul) << c.name;
        // The head is the text as the file holds it, its line ends unchanged.
        std::string held = c.text;
        if (c.lfLineEnds && !c.keepLf)
            for (std::size_t at; (at = held.find("\r\n")) != std::string::npos;) held.erase(at, 1);
        EXPECT_EQ(scan->head, held.substr(0, 64 * 1024)) << c.name;
        EXPECT_EQ(copied(copy), c.text) << c.name;
    }
    // Bytes that merely look like UTF-16 without the mark are bytes.
    std::string error;
    EXPECT_FALSE(scanFile(dir.write("nul.txt", std::string("a\0b\0", 4)), error)->utf16);
}

}  // namespace
}  // namespace marlwick::importing
