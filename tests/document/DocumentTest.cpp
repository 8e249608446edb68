// The document as a host sees it: loading files and reading them back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/GridState.h"
#include "support/HostFixture.h"

namespace marlwick {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The inherited fixture supplies the grid under test, its raw state and the load and repaint
// helpers; this class adds a full read-back, so a test can compare whole documents instead of
// single cells.
class DocumentTest : public test::HostFixture {
protected:
    // Every cell of the table, row by row, m_iCols wide.
    Rows table() const {
        Rows rows;
        // Rows() is the index of the last row, hence <=, while Cols() is a count, hence <. An
        // empty file gives Rows() -1, so the loop does not run and the table is empty.
        for (int32_t r = 0; r <= grid.Rows(); ++r) {
            rows.emplace_back();
            for (int32_t c = 0; c < grid.Cols(); ++c) rows.back().push_back(grid.GetCellText(r, c));
        }
        return rows;
    }
};

TEST_F(DocumentTest, BeforeAnyLoadEverythingReadsEmpty) {
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.GetCellText(0, 0), "");
    EXPECT_EQ(grid.GetCellValue(0, 0), Currency{});
    EXPECT_FALSE(grid.GetChecked(0));
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    // With headers on, the count leaves out the header row; with nothing loaded it must still be 0
    // and not drop to -1.
    grid.HasHeaders(true);
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    const int before = paints();
    grid.SelectAll();
    grid.SelectNone();
    EXPECT_EQ(paints(), before) << "no flags, so no repaint";
}

TEST_F(DocumentTest, TenLinesOfFourFields) {
    std::string file;
    // Each line, the last one too, ends in CR LF, and the final pair opens no further row: ten
    // lines give a last index of 9.
    for (int r = 0; r < 10; ++r)
        file += "r" + std::to_string(r) + "a\tb\tc\tr" + std::to_string(r) + "d\r\n";
    ASSERT_TRUE(tryLoad(file));
    EXPECT_EQ(grid.Rows(), 9);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.GetCellText(9, 3), "r9d");
    EXPECT_EQ(grid.GetCellText(0, 0), "r0a");
    // One step outside each edge, then the extremes: the range check has to come before any index
    // arithmetic, which could overflow on them.
    for (auto [r, c] : {std::pair{10, 0}, {0, 4}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MAX}})
        EXPECT_EQ(grid.GetCellText(r, c), "") << r << "," << c;
}

// cellText views the text GetCellText copies: every cell, the edges around
// the table, the header line and empty cells, before a load and after a
// second one.
TEST_F(DocumentTest, CellTextViewsWhatGetCellTextGives) {
    auto agree = [&](const char* when) {
        for (int32_t r = -1; r <= grid.Rows() + 1; ++r)
            for (int32_t c = -1; c <= grid.Cols() + 1; ++c)
                EXPECT_EQ(grid.cellText(r, c), grid.GetCellText(r, c)) << when << ": " << r << "," << c;
        for (auto [r, c] : {std::pair{INT32_MIN, 0}, {0, INT32_MAX}, {INT32_MAX, INT32_MIN}})
            EXPECT_EQ(grid.cellText(r, c), "") << when << ": " << r << "," << c;
    };
    agree("before a load");
    ASSERT_TRUE(tryLoad("Head\tEr\r\na\t\r\n\tlonger text\r\nshort"));
    grid.HasHeaders(true);
    EXPECT_EQ(grid.cellText(0, 1), "Er");
    EXPECT_EQ(grid.cellText(2, 1), "longer text");
    EXPECT_EQ(grid.cellText(3, 1), "");
    agree("the first file");
    ASSERT_TRUE(tryLoad("x\r\n"));
    EXPECT_EQ(grid.cellText(0, 0), "x");
    EXPECT_EQ(grid.cellText(2, 1), "");
    agree("the second file");
}

TEST_F(DocumentTest, TabFormatLinesAndFields) {
    // The widest line sets the column count, here the last one with three fields. Shorter lines
    // are padded with empty cells, and the empty line still counts as a row.
    ASSERT_TRUE(tryLoad("a\tb\r\nc\r\n\r\nd\te\tf"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(table(), (Rows{{"a", "b", ""}, {"c", "", ""}, {"", "", ""}, {"d", "e", "f"}}));
    EXPECT_EQ(grid.GetCellValue(1, 2), Currency{}) << "a missing cell reads as 0";
}

TEST_F(DocumentTest, LineTerminators) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows expected;
    };
    // A CR ends a line and takes one directly following LF with it. In CR LF LF the second LF is
    // therefore left over and becomes the first character of the next line's text.
    const std::vector<Case> cases = {
        {"CR LF at the end adds no row", "a\r\nb\r\n", {{"a"}, {"b"}}},
        {"two CR LF at the end add one empty row", "a\r\nb\r\n\r\n", {{"a"}, {"b"}, {""}}},
        {"a lone CR ends a line", "a\rb\rc", {{"a"}, {"b"}, {"c"}}},
        {"lone LF is part of the text", "a\nb\nc\n", {{"a\nb\nc\n"}}},
        {"CR then LF then LF", "a\r\n\nb", {{"a"}, {"\nb"}}},
        {"last line without terminator", "x\r\ny", {{"x"}, {"y"}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tryLoad(c.bytes)) << c.name;
        EXPECT_EQ(table(), c.expected) << c.name;
    }
}

TEST_F(DocumentTest, QuotesAndTrimming) {
    struct Case {
        const char* name;
        ImportFormats format;
        std::string line;
        std::vector<std::string> cells;
        int32_t cols;
    };
    // In comma format each quote switches between inside and outside, and separators count only
    // outside. In the doubled-quote case the pairs around hi switch twice, so the comma before bye
    // is still inside and does not split. All quotes are then dropped, and trimming comes last,
    // which is why the spaces within the quotes of the first case go too.
    const std::vector<Case> cases = {
        {"tab: quotes removed then trimmed", eTabFormat, "\" x \"", {"x"}, 1},
        {"tab: a tab inside quotes still separates", eTabFormat, "\"a\tb\"", {"a", "b"}, 2},
        {"tab: inner spaces stay", eTabFormat, "  New  York \t", {"New  York", ""}, 2},
        {"comma: quoted comma", eCommaFormat, "a,\"b,c\",d", {"a", "b,c", "d"}, 3},
        {"comma: doubled quotes vanish", eCommaFormat, "\"say \"\"hi\"\", bye\",x", {"say hi, bye", "x"}, 2},
        {"comma: unclosed quote keeps the rest inside", eCommaFormat, "a,\"b,c", {"a", "b,c"}, 2},
        {"comma: a tab separates too", eCommaFormat, "a\tb,c", {"a", "b", "c"}, 3},
        {"comma: the example line", eCommaFormat, "1,\"Smith, John\",42", {"1", "Smith, John", "42"}, 3},
        {"only two quotes: one column, no text", eTabFormat, "\"\"", {""}, 1},
        {"only spaces", eCommaFormat, "   ,  ", {"", ""}, 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tryLoad(c.line, c.format)) << c.name;
        EXPECT_EQ(grid.Cols(), c.cols) << c.name;
        EXPECT_EQ(table(), Rows{c.cells}) << c.name;
    }
}

TEST_F(DocumentTest, UnknownFormatLoadsAsTab) {
    // The column count tells the formats apart: comma format also splits at tabs and would give
    // three columns here, tab format gives two.
    ASSERT_TRUE(tryLoad("a,b\tc", static_cast<ImportFormats>(7)));
    EXPECT_EQ(table(), (Rows{{"a,b", "c"}}));
    ASSERT_TRUE(tryLoad("a,b\tc", static_cast<ImportFormats>(-1)));
    EXPECT_EQ(grid.Cols(), 2);
}

// Without a mark the bytes themselves decide: a lone 0xE9 is not valid UTF-8, so that file reads
// as Windows-1252, while the well-formed pair C3 A9 reads as UTF-8.
TEST_F(DocumentTest, CodePages) {
    // Windows-1252: 0xA3 is the pound sign, 0x80 the euro sign.
    ASSERT_TRUE(tryLoad("\xA3 7\t\x80" "12\tcaf\xE9"));
    EXPECT_EQ(table(), (Rows{{"\xC2\xA3 7", "\xE2\x82\xAC" "12", "caf\xC3\xA9"}}));
    // Currency counts ten-thousandths, so 7 is 70000 units; the currency sign and the space after
    // it are skipped.
    EXPECT_EQ(grid.GetCellValue(0, 0), Currency{70000});
    EXPECT_EQ(grid.GetCellValue(0, 1), Currency{120000});
    // UTF-8, with and without a byte-order mark: the mark is not text.
    ASSERT_TRUE(tryLoad("\xEF\xBB\xBF\xC2\xA3 7\t\xE2\x82\xAC" "12"));
    EXPECT_EQ(table(), (Rows{{"\xC2\xA3 7", "\xE2\x82\xAC" "12"}}));
    ASSERT_TRUE(tryLoad("caf\xC3\xA9"));
    EXPECT_EQ(grid.GetCellText(0, 0), "caf\xC3\xA9");
    // A marked file with a broken sequence keeps every other byte.
    ASSERT_TRUE(tryLoad("\xEF\xBB\xBF" "a\xFF" "b"));
    // The mark settles the encoding, so the bad byte does not turn the file back to Windows-1252;
    // it becomes U+FFFD, the replacement character.
    EXPECT_EQ(grid.GetCellText(0, 0), "a\xEF\xBF\xBD" "b");
}

TEST_F(DocumentTest, NulBytesAreKept) {
    // The explicit length of 5 is needed, since a string built from the bare literal would end at
    // the NUL.
    const std::string bytes("a\0b\tc", 5);
    ASSERT_TRUE(tryLoad(bytes));
    EXPECT_EQ(grid.GetCellText(0, 0), std::string("a\0b", 3));
    EXPECT_EQ(grid.GetCellText(0, 1), "c");
}

TEST_F(DocumentTest, ChecksFollowTheHeaderSwitchAtLoadTime) {
    ASSERT_TRUE(tryLoad("h1\th2\r\n1\t2\r\n3\t4\r\n"));
    EXPECT_TRUE(grid.GetChecked(0));
    EXPECT_EQ(grid.CheckedRowsCount(), grid.Rows() + 1);

    // The switch is read while loading, so the same bytes are loaded again: all three lines were
    // checked before, now only the two data rows are.
    grid.HasHeaders(true);
    ASSERT_TRUE(tryLoad("h1\th2\r\n1\t2\r\n3\t4\r\n"));
    EXPECT_FALSE(grid.GetChecked(0));
    EXPECT_TRUE(grid.GetChecked(1));
    EXPECT_EQ(grid.CheckedRowsCount(), grid.Rows());
}

TEST_F(DocumentTest, HeaderSwitchAfterLoad) {
    ASSERT_TRUE(tryLoad("h\r\n1\r\n2\r\n"));
    // Moved off the first data row by hand, so that the reset to row 1 shows.
    state.m_iTopRow = 2;
    grid.HasHeaders(true);
    EXPECT_TRUE(grid.GetChecked(0)) << "checked by the load, untouched by the switch";
    // Three flags are set, but the count skips the header row, leaving 2.
    EXPECT_EQ(grid.CheckedRowsCount(), 2);
    EXPECT_EQ(state.m_iTopRow, 1) << "the data area returns to its first data row";

    const int before = paints();
    state.m_iTopRow = 2;
    grid.HasHeaders(true);
    EXPECT_EQ(state.m_iTopRow, 2) << "setting the current value changes nothing";
    EXPECT_EQ(paints(), before);

    grid.HasHeaders(false);
    EXPECT_EQ(state.m_iTopRow, 0);
    EXPECT_EQ(paints(), before + 1);
}

TEST_F(DocumentTest, SelectAllAndNone) {
    grid.HasHeaders(true);
    ASSERT_TRUE(tryLoad("h\r\n1\r\n2\r\n"));
    // Each call meets a header flag opposite to what it writes to the data rows, -1 (true) before
    // SelectNone and 0 before SelectAll, so touching row 0 would show.
    state.m_bChecked[0] = -1;
    const int before = paints();
    grid.SelectNone();
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    EXPECT_TRUE(grid.GetChecked(0)) << "the header line's flag is left alone";
    state.m_bChecked[0] = 0;
    grid.SelectAll();
    EXPECT_EQ(grid.CheckedRowsCount(), 2);
    EXPECT_FALSE(grid.GetChecked(0));
    EXPECT_EQ(paints(), before + 2) << "each forces a repaint";
}

TEST_F(DocumentTest, LoadRepaintsAndKeepsWhatItShould) {
    ASSERT_TRUE(tryLoad("a\tb\r\nc\td\r\n"));
    // Every field gets a value that a fresh load would not give it, so what is kept and what is
    // reset can be told apart.
    state.m_strMappings.set(1, "Amount");
    state.m_iEmpMatch[0] = 3;
    state.m_iTopRow = 5;
    state.m_iLeftCol = 1;
    state.m_eMatchWith = eWorksNo;

    const int before = paints();
    ASSERT_TRUE(tryLoad("x\ty\r\n"));
    EXPECT_GT(paints(), before);
    EXPECT_EQ(state.m_strMappings, (std::vector<std::string>{"(Ignore)", "Amount"})) << "same column count";
    EXPECT_EQ(state.m_iEmpMatch, (std::vector<int32_t>{0})) << "matches are cleared";
    // The scroll position is not clamped by the load: 5 stays although the new file has a single
    // row.
    EXPECT_EQ(state.m_iTopRow, 5);
    EXPECT_EQ(state.m_iLeftCol, 1);
    EXPECT_EQ(state.m_eMatchWith, eWorksNo);
    EXPECT_EQ(state.m_strDelimiter, "\t");

    ASSERT_TRUE(tryLoad("x\ty\tz\r\n"));
    EXPECT_EQ(state.m_strMappings, (std::vector<std::string>(3, "(Ignore)"))) << "another column count";
}

TEST_F(DocumentTest, UnreadableFileLeavesTheDocumentAlone) {
    ASSERT_TRUE(tryLoad("a\tb\r\n"));
    const Rows before = table();
    const auto missing = (dir.path() / "missing.txt").string();
    const auto noAccess = dir.write("secret.txt", "x\r\n");
    std::filesystem::permissions(noAccess, std::filesystem::perms::none);
    // Root passes permission checks, so removing all permissions does not make the file unreadable
    // for it; the case is then left out below.
    const bool rootCanRead = std::filesystem::exists(noAccess) && ::access(noAccess.c_str(), R_OK) == 0;

    // A missing file, a directory, a device, an empty name and a name with an embedded NUL, whose
    // length of 10 keeps the part after the NUL.
    std::vector<std::string> bad = {missing, dir.path().string(), "/dev/null", "", std::string("file.txt\0x", 10)};
    if (!rootCanRead) bad.push_back(noAccess);
    for (const auto& name : bad) {
        // The document is compared after each name, so a failed open that clears or half replaces
        // it is reported with the name that caused it.
        EXPECT_FALSE(grid.OpenFile(name, eTabFormat)) << name;
        EXPECT_EQ(table(), before) << name;
        EXPECT_EQ(grid.Rows(), 0);
        EXPECT_EQ(grid.Cols(), 2);
    }
}

TEST_F(DocumentTest, FileWithoutAnyField) {
    ASSERT_TRUE(tryLoad("a\tb\r\n"));
    ASSERT_TRUE(tryLoad("")) << "an empty file is an empty document";
    // Rows() is the line count less one, so no lines give -1, unlike the 0 read before any load.
    EXPECT_EQ(grid.Rows(), -1);
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.GetCellText(0, 0), "");
    EXPECT_EQ(grid.CheckedRowsCount(), 0);
    EXPECT_TRUE(state.m_strMappings.empty());

    // Empty lines add rows but no columns, so a document can have rows and checks while having no
    // cell to read.
    ASSERT_TRUE(tryLoad("\r\n\r\n\r\n"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.GetCellText(0, 0), "");
    EXPECT_EQ(grid.CheckedRowsCount(), 3) << "empty lines are still lines";
}

TEST_F(DocumentTest, CellValues) {
    // Fixes the decimal point and the grouping mark, so the results do not depend on the machine's
    // locale.
    host.setNumberLocale("C");
    ASSERT_TRUE(tryLoad(" $1,234.50 \t\xC2\xA3 7\t\xE2\x82\xAC" "12\t-3.25\t12 USD\tabc\t\t1.23456\t-$5"));
    // In ten-thousandths: 1,234.50 is 12345000, and 1.23456 rounds up to 12346. The minus sign may
    // stand before the currency sign. Trailing letters, plain text and an empty cell each give 0
    // and raise no error.
    const std::vector<int64_t> expected = {12345000, 70000, 120000, -32500, 0, 0, 0, 12346, -50000};
    for (int32_t c = 0; c < static_cast<int32_t>(expected.size()); ++c)
        EXPECT_EQ(grid.GetCellValue(0, c).units, expected[static_cast<std::size_t>(c)]) << "column " << c;
    EXPECT_EQ(grid.GetCellValue(1, 0), Currency{});
    EXPECT_EQ(grid.GetCellValue(0, -1), Currency{});
}

}  // namespace
}  // namespace marlwick
