// The CSV and JSON writers on records made by hand: which texts a CSV gives
// a leading apostrophe, and long texts written without a copy of themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/BufferedFile.h"
#include "import/RecordWriter.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

FieldValue text(std::string_view t) {
    FieldValue v;
    v.text = t;
    return v;
}

// The file a writer makes of `records` under `fields`, and what it counted.
struct Written {
    std::string bytes;
    std::size_t formulas = 0;
    std::size_t largestBuffer = 0;
};

Written write(RecordWriter& writer, const std::vector<ImportField>& fields, const std::vector<ImportRecord>& records) {
    test::TempDir dir;
    const std::string path = (dir.path() / "o").string();
    std::string error;
    Written w;
    EXPECT_TRUE(writer.begin(path, fields, IfExists::Fail, error)) << error;
    for (const ImportRecord& r : records) EXPECT_TRUE(writer.add(r, error)) << error;
    EXPECT_TRUE(writer.complete(error) && writer.finish(error)) << error;
    w.bytes = readText(path);
    w.formulas = writer.formulasQuoted();
    w.largestBuffer = writer.largestBuffer();
    return w;
}

const std::vector<ImportField> kOneText = {{"T", FieldKind::Text, 0, EMPGUID, "T"}};

// A text a spreadsheet would run gets an apostrophe, inside the quotes when
// it has them; a text that reads as a number, or starts otherwise, is kept.
TEST(CsvFormulaTest, TextsThatWouldRunGetALeadingApostrophe) {
    struct Case {
        std::string cell;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"=1+1", "'=1+1"},         {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"@SUM(A1)", "'@SUM(A1)"}, {"+44 1 234", "'+44 1 234"},
        {"-", "'-"},               {"+", "'+"},
        {"-1.2.3", "'-1.2.3"},     {"-1e", "'-1e"},
        {"-e5", "'-e5"},           {"--1", "'--1"},
        {"-3,5", "\"'-3,5\""},     {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},       {"=", "'="},
        {"-3.5", "-3.5"},          {"+1", "+1"},
        {"-.5", "-.5"},            {"-5.", "-5."},
        {"-1E+05", "-1E+05"},      {"+2e-3", "+2e-3"},
        {"5-3", "5-3"},            {" =1", " =1"},
        {"a=b", "a=b"},            {"", ""},
    };
    for (const Case& c : cases) {
        const Written quoted = write(*makeCsvWriter(), kOneText, {{text(c.cell)}});
        EXPECT_EQ(quoted.bytes, "T\n" + c.written + "\n") << "[" << c.cell << "]";
        EXPECT_EQ(quoted.formulas, c.written.find('\'') == std::string::npos ? 0u : 1u) << "[" << c.cell << "]";
        const Written kept = write(*makeCsvWriter(CsvFormulas::Keep), kOneText, {{text(c.cell)}});
        EXPECT_EQ(kept.formulas, 0u);
        EXPECT_EQ(kept.bytes.find('\''), std::string::npos) << "[" << c.cell << "]";
    }
}

// A text of mebibytes goes to the file from where it is kept: the buffer
// stays near its one mebibyte whether the text is written as it is, quoted
// with every quote doubled, escaped for JSON, or spread over many fields.
TEST(LargeFieldTest, ALongTextIsWrittenWithoutACopyOfItself) {
    const std::size_t size = 8 << 20;
    std::string plain(size, 'a');
    // Just over a chunk: the buffer's room would take it after a few bytes.
    const std::string justOver(BufferedFile::kChunk + 1, 'b');
    std::string quotes(size, 'a');
    for (std::size_t i = 0; i < size; i += 1000) quotes[i] = '"';
    quotes[1] = ',';
    std::string formula = "=" + plain;
    std::string escapes(size, 'a');
    for (std::size_t i = 0; i < size; i += 500) escapes[i] = i % 1000 ? '\n' : '\x01';
    const std::string medium(200 << 10, 'm');

    auto csvQuoted = [](const std::string& t) {
        std::string q = "\"";
        for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    auto jsonEscaped = [](const std::string& t) {
        std::string q = "\"";
        for (char c : t) q += c == '\n' ? std::string("\\n") : c == '\x01' ? std::string("\\u0001") : std::string(1, c);
        return q + "\"";
    };
    const std::size_t bound = 2 * BufferedFile::kChunk;
    {
        SCOPED_TRACE("CSV as it is, quoted, after an apostrophe");
        const Written w =
            write(*makeCsvWriter(), kOneText, {{text(justOver)}, {text(plain)}, {text(quotes)}, {text(formula)}});
        EXPECT_TRUE(w.bytes == "T\n" + justOver + "\n" + plain + "\n" + csvQuoted(quotes) + "\n'" + formula + "\n");
        EXPECT_EQ(w.formulas, 1u);
        EXPECT_LT(w.largestBuffer, bound);
    }
    {
        SCOPED_TRACE("JSON escaped");
        const Written w = write(*makeJsonWriter(), kOneText, {{text(escapes)}});
        EXPECT_TRUE(w.bytes == "[\n  {\"T\": " + jsonEscaped(escapes) + "}\n]\n");
        EXPECT_LT(w.largestBuffer, bound);
    }
    // Forty fields of 200 KiB, each shorter than what goes straight to the
    // file, a record of 8 MB together.
    std::vector<ImportField> many;
    ImportRecord record;
    std::string csvRow;
    std::string jsonRow;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "F" + std::to_string(i);
        many.push_back({name, FieldKind::Text, i, EMPGUID, name});
        record.push_back(text(medium));
        csvRow += (i ? "," : "") + medium;
        jsonRow += (i ? ", \"" : "\"") + name + "\": \"" + medium + "\"";
    }
    for (auto [format, expected] : {std::pair{OutputFormat::Csv, csvRow}, std::pair{OutputFormat::Json, jsonRow}}) {
        SCOPED_TRACE(format == OutputFormat::Csv ? "CSV of many fields" : "JSON of many fields");
        const Written w = write(*makeRecordWriter(format), many, {record});
        EXPECT_NE(w.bytes.find(expected), std::string::npos);
        EXPECT_LT(w.largestBuffer, bound);
    }
}

// Through the import: cells and field names counted in the summary, kept as
// they are when told to, and by JSON always.
TEST(CsvFormulaTest, TheImportCountsThemAndKeepLeavesThemAsTheyAre) {
    test::TempDir dir;
    HeadlessHost host(300, 200);
    Tabulon& grid = host.control();
    ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", "=cmd|' /C calc'!A0\t-3.5\r\n@x\t+1 2\r\n"), eTabFormat));
    grid.SetAllFieldMappings("=Note\tNote");
    struct Case {
        OutputFormat format;
        CsvFormulas formulas;
        const char* name;
        std::size_t counted;
        std::string contains;
    };
    const Case cases[] = {
        {OutputFormat::Csv, CsvFormulas::Quote, "quote.csv", 4,
         "Line,Employee ID,Employee Name,Works No,PPS No,'=Note,Note\n1,,,,,'=cmd|' /C calc'!A0,-3.5\n2,,,,,'@x,'+1 2\n"},
        {OutputFormat::Csv, CsvFormulas::Keep, "keep.csv", 0,
         "Line,Employee ID,Employee Name,Works No,PPS No,=Note,Note\n1,,,,,=cmd|' /C calc'!A0,-3.5\n2,,,,,@x,+1 2\n"},
        {OutputFormat::Json, CsvFormulas::Quote, "o.json", 0, "\"=Note\": \"@x\", \"Note\": \"+1 2\""},
    };
    for (const Case& c : cases) {
        ImportRequest request;
        request.path = (dir.path() / c.name).string();
        request.format = c.format;
        request.csvFormulas = c.formulas;
        const ImportOutcome outcome = runImport(grid, request);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.summary.formulas, c.counted) << c.name;
        EXPECT_EQ(outcome.message.substr(0, outcome.message.find(';')),
                  "2 lines, 2 checked, 0 matched, 2 checked lines match no employee" +
                      (c.counted ? ", 4 cells starting with = + - @ written with a leading '" : std::string()))
            << c.name;
        EXPECT_NE(readText(request.path).find(c.contains), std::string::npos) << c.name << ":\n" << readText(request.path);
    }
}

}  // namespace
}  // namespace marlwick::importing
