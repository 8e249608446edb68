// An import written in each format, against the text expected of it; the
// SQLite transaction, a table of another shape and an output folder that is
// not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "marlwick/Import.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/HeadlessHost.h"
#include "support/SqliteQuery.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using test::exec;
using test::query;

// Three data lines under a header line. The columns are mapped to a fixed
// field's name twice over (Works No, Employee Name), to one field twice
// (Gross) and to "Line"; one is ignored; the two Gross columns are amounts.
// Line 1 matches an employee by works number, lines 2 and 3 nobody.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = dir.write("t.csv",
                                           "Works,Name,Gross,Note,Extra,Skip,Seq\r\n"
                                           "W7,\"Smith, Mary\",\"\xE2\x82\xAC" "1,320.50\",\"say \"\"hi\"\"\",\xC2\xA3" "18.40,x,1\r\n"
                                           "W9,Tom Brown,\xE2\x82\xAC" "0.00,\"two\nlines\",,y,2\r\n"
                                           "W10,Ann \\ Keane,-\xE2\x82\xAC" "3.0005,plain,7,z,3\r\n");
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(file, eCommaFormat));
        grid.SetEmpList("G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW2\t7654321X");
        grid.SetAllFieldMappings("Works No\tEmployee Name\tGross\tNote \"n\"\tGross\t(Ignore)\tLine");
        grid.MatchWith(eWorksNo);
    }

    ImportOutcome import(const std::string& name, OutputFormat format, IfExists ifExists = IfExists::Fail) {
        ImportRequest request;
        request.path = (dir.path() / name).string();
        request.format = format;
        request.ifExists = ifExists;
        request.amountFields = {"Gross"};
        return runImport(grid, request);
    }

    test::TempDir dir;
    HeadlessHost host{600, 300};
    Tabulon& grid = host.control();
};

TEST_F(ImportTest, CsvQuotesAsTheRfcAsksWithLfLineEnds) {
    ImportOutcome outcome = import("out.csv", OutputFormat::Csv);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.records, 3u);
    EXPECT_EQ(readText(dir.path() / "out.csv"),
              "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Employee Name (2),Gross,\"Note \"\"n\"\"\",Gross (2),"
              "Line (2)\n"
              "1,G1,Mary Smith,W7,1234567T,W7,\"Smith, Mary\",1320.5,say hi,18.4,1\n"
              "2,,,,,W9,Tom Brown,0,\"two\nlines\",0,2\n"
              "3,,,,,W10,Ann \\ Keane,-3.0005,plain,7,3\n");
    // The two Gross columns are counted.
    EXPECT_EQ(outcome.message, "3 lines, 3 checked, 1 matched, 2 checked lines match no employee, 1 column mapped to the "
                               "same field as another; imported 3 records into " +
                                   (dir.path() / "out.csv").string() + "; mappings saved in " +
                                   (dir.path() / "out.csv.mappings").string());
}

TEST_F(ImportTest, JsonHasNumbersForLinesAndAmounts) {
    ImportOutcome outcome = import("out.json", OutputFormat::Json);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(readText(dir.path() / "out.json"),
              "[\n"
              "  {\"Line\": 1, \"Employee ID\": \"G1\", \"Employee Name\": \"Mary Smith\", \"Works No\": \"W7\", "
              "\"PPS No\": \"1234567T\", \"Works No (2)\": \"W7\", \"Employee Name (2)\": \"Smith, Mary\", "
              "\"Gross\": 1320.5, \"Note \\\"n\\\"\": \"say hi\", \"Gross (2)\": 18.4, \"Line (2)\": \"1\"},\n"
              "  {\"Line\": 2, \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", "
              "\"Works No (2)\": \"W9\", \"Employee Name (2)\": \"Tom Brown\", \"Gross\": 0, \"Note \\\"n\\\"\": "
              "\"two\\nlines\", \"Gross (2)\": 0, \"Line (2)\": \"2\"},\n"
              "  {\"Line\": 3, \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", "
              "\"Works No (2)\": \"W10\", \"Employee Name (2)\": \"Ann \\\\ Keane\", \"Gross\": -3.0005, \"Note \\\"n\\\"\": "
              "\"plain\", \"Gross (2)\": 7, \"Line (2)\": \"3\"}\n"
              "]\n");
}

TEST_F(ImportTest, NamesRepeatIgnoringCaseSoSqliteTakesThemToo) {
    grid.SetAllFieldMappings("works no\tLINE\tGross\tgross\t(Ignore)\t\tGROSS");
    ImportOutcome outcome = import("case.sqlite", OutputFormat::Sqlite);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(query((dir.path() / "case.sqlite").string(), "SELECT group_concat(name, ',') FROM pragma_table_info('import')"),
              "Line,Employee ID,Employee Name,Works No,PPS No,works no (2),LINE (2),Gross,gross (2),GROSS (3):text\n");
    // Only the mapping named exactly as in the amounts is an amount; an
    // empty mapping is no field.
    EXPECT_EQ(query((dir.path() / "case.sqlite").string(),
                    "SELECT Gross, \"gross (2)\", \"GROSS (3)\" FROM import WHERE Line = 1"),
              "1320.5:real|say hi:text|1:text\n");
}

TEST_F(ImportTest, NothingCheckedWritesTheFieldsAndNoRecord) {
    grid.SelectNone();
    ASSERT_TRUE(import("none.json", OutputFormat::Json).ok);
    EXPECT_EQ(readText(dir.path() / "none.json"), "[]\n");
    ASSERT_TRUE(import("none.csv", OutputFormat::Csv).ok);
    EXPECT_EQ(readText(dir.path() / "none.csv"),
              "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Employee Name (2),Gross,\"Note \"\"n\"\"\",Gross (2),"
              "Line (2)\n");
}

TEST_F(ImportTest, SqliteRowsWithTypedColumns) {
    const std::string db = (dir.path() / "out.sqlite").string();
    ImportOutcome outcome = import("out.sqlite", OutputFormat::Sqlite);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(query(db, "SELECT name, type FROM pragma_table_info('import')"),
              "Line:text|INTEGER:text\nEmployee ID:text|TEXT:text\nEmployee Name:text|TEXT:text\n"
              "Works No:text|TEXT:text\nPPS No:text|TEXT:text\nWorks No (2):text|TEXT:text\n"
              "Employee Name (2):text|TEXT:text\nGross:text|NUMERIC:text\nNote \"n\":text|TEXT:text\n"
              "Gross (2):text|NUMERIC:text\nLine (2):text|TEXT:text\n");
    EXPECT_EQ(query(db, "SELECT * FROM import ORDER BY rowid"),
              "1:integer|G1:text|Mary Smith:text|W7:text|1234567T:text|W7:text|Smith, Mary:text|1320.5:real|"
              "say hi:text|18.4:real|1:text\n"
              "2:integer|:text|:text|:text|:text|W9:text|Tom Brown:text|0:integer|two\nlines:text|0:integer|2:text\n"
              "3:integer|:text|:text|:text|:text|W10:text|Ann \\ Keane:text|-3.0005:real|plain:text|7:integer|"
              "3:text\n");
}

TEST_F(ImportTest, AnOutputThatIsThereIsRefusedReplacedOrAppendedTo) {
    const std::string db = (dir.path() / "out.sqlite").string();
    ASSERT_TRUE(import("out.sqlite", OutputFormat::Sqlite).ok);
    ImportOutcome again = import("out.sqlite", OutputFormat::Sqlite);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, "import failed, nothing written: " + db + ": table import already holds 3 rows");
    EXPECT_EQ(again.refusal, ImportRefusal::TableHasRows);
    EXPECT_EQ(query(db, "SELECT count(*) FROM import"), "3:integer\n");
    ASSERT_TRUE(import("out.sqlite", OutputFormat::Sqlite, IfExists::Replace).ok);
    EXPECT_EQ(query(db, "SELECT count(*) FROM import"), "3:integer\n");
    ASSERT_TRUE(import("out.sqlite", OutputFormat::Sqlite, IfExists::Append).ok);
    EXPECT_EQ(query(db, "SELECT group_concat(Line) FROM import"), "1,2,3,1,2,3:text\n");

    const std::string csv = dir.write("out.csv", "old\n");
    const ImportOutcome there = import("out.csv", OutputFormat::Csv);
    EXPECT_EQ(there.message, "import failed, nothing written: " + csv + ": already exists (4 bytes)");
    EXPECT_EQ(there.refusal, ImportRefusal::OutputExists);
    for (auto [name, format] : {std::pair{"out.csv", OutputFormat::Csv}, std::pair{"new.json", OutputFormat::Json}}) {
        const std::string path = (dir.path() / name).string();
        const ImportOutcome appended = import(name, format, IfExists::Append);
        EXPECT_EQ(appended.message,
                  "import failed, nothing written: " + path + ": rows can be appended to a SQLite table only");
        EXPECT_EQ(appended.refusal, ImportRefusal::AppendNeedsSqlite);
    }
    EXPECT_EQ(readText(csv), "old\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.json"));
}

TEST_F(ImportTest, SqliteInsertFailingHalfWayLeavesNoRow) {
    const std::string db = (dir.path() / "out.db").string();
    ASSERT_TRUE(import("out.db", OutputFormat::Sqlite).ok);
    exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON import WHEN NEW.Line = 2 "
             "BEGIN SELECT RAISE(ABORT, 'line 2 refused'); END;");
    ImportOutcome outcome = import("out.db", OutputFormat::Sqlite, IfExists::Append);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "import failed, nothing written: " + db + ": line 2 refused");
    // Only the first import's three rows: line 1 of the second went back with the rest.
    EXPECT_EQ(query(db, "SELECT Line FROM import ORDER BY rowid"), "1:integer\n2:integer\n3:integer\n");
}

TEST_F(ImportTest, SqliteTableOfAnotherShapeIsReportedNotAltered) {
    const std::string db = (dir.path() / "other.sqlite").string();
    exec(db, "CREATE TABLE import (Line INTEGER, Name TEXT); INSERT INTO import VALUES (9, 'kept');");
    ImportOutcome outcome = import("other.sqlite", OutputFormat::Sqlite, IfExists::Append);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "import failed, nothing written: " + db +
                                   ": table import has other columns (Line INTEGER, Name TEXT); left as it is");
    EXPECT_EQ(query(db, "SELECT * FROM import"), "9:integer|kept:text\n");
    EXPECT_EQ(query(db, "SELECT count(*) FROM pragma_table_info('import')"), "2:integer\n");
    EXPECT_FALSE(std::filesystem::exists(db + ".mappings"));
    // Replacing takes the table whatever its shape.
    ASSERT_TRUE(import("other.sqlite", OutputFormat::Sqlite, IfExists::Replace).ok);
    EXPECT_EQ(query(db, "SELECT count(*) FROM pragma_table_info('import')"), "11:integer\n");
    EXPECT_EQ(query(db, "SELECT count(*) FROM import"), "3:integer\n");
}

TEST_F(ImportTest, SqliteFileThatIsNoDatabaseIsLeftAsItIs) {
    const std::string path = dir.write("text.db", "just text\n");
    ImportOutcome outcome = import("text.db", OutputFormat::Sqlite);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "import failed, nothing written: " + path + ": file is not a database");
    EXPECT_EQ(readText(path), "just text\n");
}

TEST_F(ImportTest, MissingOutputFolderWritesNothingInEveryFormat) {
    for (auto [name, format] : {std::pair{"no/such/out.csv", OutputFormat::Csv},
                                std::pair{"no/such/out.json", OutputFormat::Json},
                                std::pair{"no/such/out.sqlite", OutputFormat::Sqlite}}) {
        const std::string path = (dir.path() / name).string();
        ImportOutcome outcome = import(name, format);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "import failed, nothing written: " + path + ": folder " +
                                       (dir.path() / "no/such").string() + " does not exist");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

TEST_F(ImportTest, OutputReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = dir.write("out.csv", "old contents\n");
    ASSERT_TRUE(import("out.csv", OutputFormat::Csv, IfExists::Replace).ok);
    EXPECT_EQ(readText(path).substr(0, 5), "Line,");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"out.csv", "out.csv.mappings", "t.csv"}));
}

TEST_F(ImportTest, MappingsSavedBesideTheOutputWithTheHeaders) {
    ASSERT_TRUE(import("out.json", OutputFormat::Json).ok);
    EXPECT_EQ(readText(dir.path() / "out.json.mappings"),
              "Works No\tEmployee Name\tGross\tNote \"n\"\tGross\t(Ignore)\tLine\n"
              "Works\tName\tGross\tNote\tExtra\tSkip\tSeq\n");
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

// A record read over the last one keeps nothing of it: a matched line after
// unmatched ones and back, an empty cell after a long text, every row in
// both directions, against the record read fresh.
TEST_F(ImportTest, RecordReadOverAnotherIsTheRecordReadFresh) {
    const std::vector<ImportField> fields = importFields(grid, {"Gross"});
    ImportRecord reused;
    for (int32_t row : {1, 2, 3, 1, 3, 2, 0, 1}) {
        readRecord(grid, fields, row, reused);
        const ImportRecord fresh = importRecord(grid, fields, row);
        ASSERT_EQ(reused.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(reused[i].type, fresh[i].type) << "row " << row << ", field " << fields[i].name;
            EXPECT_EQ(valueText(reused[i]), valueText(fresh[i])) << "row " << row << ", field " << fields[i].name;
        }
    }
}

TEST(ImportJsonTest, ControlCharactersAndRunsBetweenEscapes) {
    test::TempDir dir;
    HeadlessHost host(300, 200);
    Tabulon& grid = host.control();
    // One cell per line: control characters with no short escape at the
    // start and the end, escapes twice in a row, and text beyond ASCII.
    ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", "\x01x\x1f\r\na\\\\\r\n\xC3\xA9t\xC3\xA9\\\r\n"), eTabFormat));
    grid.SetAllFieldMappings("Note");
    ImportRequest request;
    request.path = (dir.path() / "o.json").string();
    request.format = OutputFormat::Json;
    ImportOutcome outcome = runImport(grid, request);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const std::string json = readText(dir.path() / "o.json");
    for (const char* value : {"\"Note\": \"\\u0001x\\u001f\"}",
                              "\"Note\": \"a\\\\\\\\\"}", "\"Note\": \"\xC3\xA9t\xC3\xA9\\\\\"}"})
        EXPECT_NE(json.find(value), std::string::npos) << value << " in\n" << json;
}

// Field names hold what cells loaded from a file cannot: a quote first,
// last, alone and two in a row.
TEST(ImportCsvTest, QuotesDoubledWhereverTheyStand) {
    test::TempDir dir;
    HeadlessHost host(300, 200);
    Tabulon& grid = host.control();
    ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", "1\t2\t3\r\n"), eTabFormat));
    grid.SetAllFieldMappings("\"a\tb\"\"c\"\t\"");
    ImportRequest request;
    request.path = (dir.path() / "o.csv").string();
    ImportOutcome outcome = runImport(grid, request);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(readText(dir.path() / "o.csv"),
              "Line,Employee ID,Employee Name,Works No,PPS No,\"\"\"a\",\"b\"\"\"\"c\"\"\",\"\"\"\"\n"
              "1,,,,,1,2,3\n");
}

TEST(ImportProgressTest, ReportedBetweenBatchesAndAtTheEnd) {
    test::TempDir dir;
    std::string file;
    const int lines = static_cast<int>(2 * kImportBatch + 7);
    for (int i = 0; i < lines; ++i) file += "W" + std::to_string(i) + "\t" + std::to_string(i) + "\r\n";
    HeadlessHost host(300, 200);
    ASSERT_TRUE(host.control().OpenFile(dir.write("t.txt", file), eTabFormat));
    host.control().SetAllFieldMappings("Works No\t(Ignore)");
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    ImportRequest request;
    request.path = (dir.path() / "o.csv").string();
    request.progress = [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); };
    ImportOutcome outcome = runImport(host.control(), request);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const std::size_t n = static_cast<std::size_t>(lines);
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {kImportBatch, n}, {2 * kImportBatch, n}, {n, n}}));
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A small file of two columns, Works and Gross, the rules of what an import
// refuses tried on it one at a time.
class ImportRefusalTest : public ::testing::Test {
protected:
    void load(const std::string& bytes, bool headers) {
        grid.HasHeaders(headers);
        input = dir.write("in.csv", bytes);
        ASSERT_TRUE(grid.OpenFile(input, eCommaFormat));
        grid.SelectAll();
        if (!headers) grid.SelectAll();
    }

    ImportRequest request(const std::string& name, OutputFormat format = OutputFormat::Csv) {
        ImportRequest r;
        r.path = (dir.path() / name).string();
        r.format = format;
        r.inputPath = input;
        r.fields = {{"(Ignore)"}, {"Works No"}, {"Gross"}};
        return r;
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
    std::string input;
};

TEST_F(ImportRefusalTest, LineIsTheNumberTheGridShowsBesideTheLine) {
    load("W1,5\r\nW2,6\r\n", false);
    grid.SetAllFieldMappings("Works No\tGross");
    ImportRequest r = request("o.csv");
    std::string before;  // the summary, told before anything is written
    r.starting = [&](const ImportSummary& summary) {
        before = summaryText(summary) + (std::filesystem::exists(r.path) ? " (written already)" : "");
    };
    ImportOutcome outcome = runImport(grid, r);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(before, "2 lines, 2 checked, 0 matched, 2 checked lines match no employee");
    EXPECT_EQ(readText(dir.path() / "o.csv"), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Gross\n"
                                              "1,,,,,W1,5\n2,,,,,W2,6\n");
}

TEST_F(ImportRefusalTest, EachRefusalSaysWhatToDoAndWritesNothing) {
    load("Works,Gross\r\nW1,1.5\r\nW2,Tom Brown\r\nW3,n/a\r\nW4,x\r\nW5,y\r\n", true);
    struct Case {
        const char* what;
        const char* mappings;
        std::vector<std::string> amounts;
        std::string expected;  // after "import failed, nothing written: "
    };
    const std::string out = (dir.path() / "o.csv").string();
    const std::vector<Case> cases = {
        {"nothing mapped", "(Ignore)\t(Ignore)", {},
         "nothing to import: no column is mapped to a field, so the records would hold no data from the file; map the "
         "columns first"},
        {"amount field spelt otherwise", "Works No\tGross", {"gross"},
         "amount field \"gross\" is not in the field list; the list spells it \"Gross\""},
        {"amount field not in the list", "Works No\tGross", {"Net"},
         "amount field \"Net\" is not in the field list; name one of the list's fields"},
        {"cells that are no amount", "Works No\tGross", {"Gross"},
         "4 checked amount cells are not an amount (line 2 \"Gross\" \"Tom Brown\", line 3 \"Gross\" \"n/a\", line 4 "
         "\"Gross\" \"x\", ...); uncheck those lines, empty the cells or leave the field out of the amounts"},
    };
    for (const Case& c : cases) {
        grid.SetAllFieldMappings(c.mappings);
        ImportRequest r = request("o.csv");
        r.amountFields = c.amounts;
        ImportOutcome outcome = runImport(grid, r);
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_EQ(outcome.message, "import failed, nothing written: " + c.expected) << c.what;
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"in.csv"});
}

// Only columns count, not the fixed fields: a column mapped to "Works No"
// shares no field with another column.
TEST_F(ImportRefusalTest, ColumnsMappedToTheSameFieldAreCounted) {
    load("Works,Gross,Net,Tax\r\nW1,1,2,3\r\n", true);
    const struct {
        const char* mappings;
        std::size_t same;
        std::string summary;
    } cases[] = {
        {"Works No\tGross\tNet\t(Ignore)", 0, "1 line, 1 checked, 0 matched, 1 checked line matches no employee"},
        {"Works No\tGross\tgross\t(Ignore)", 1,
         "1 line, 1 checked, 0 matched, 1 checked line matches no employee, 1 column mapped to the same field as another"},
        {"Gross\tGross\tNet\tGross", 2,
         "1 line, 1 checked, 0 matched, 1 checked line matches no employee, 2 columns mapped to the same field as another"},
    };
    for (const auto& c : cases) {
        grid.SetAllFieldMappings(c.mappings);
        ImportRequest r = request("o.csv");
        r.ifExists = IfExists::Replace;
        const ImportOutcome outcome = runImport(grid, r);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.summary.sameField, c.same) << c.mappings;
        EXPECT_EQ(outcome.message.substr(0, outcome.message.find(';')), c.summary) << c.mappings;
    }
    EXPECT_EQ(readText(dir.path() / "o.csv"), "Line,Employee ID,Employee Name,Works No,PPS No,Gross,Gross (2),Net,Gross (3)\n"
                                              "1,,,,,W1,1,2,3\n");
}

// The list's kinds alone decide: an amount field is a number with no
// amounts asked for, and the amounts asked for add to the list's.
TEST_F(ImportRefusalTest, FieldListKindsDecideHowEachFieldIsWritten) {
    load("Works,Gross,Net\r\nW1,\"1,320.50\",7.00\r\n", true);
    grid.SetAllFieldMappings("Works No\tGross\tNet");
    ImportRequest r = request("o.csv");
    r.fields = {{"Works No"}, {"Gross", TargetKind::Amount}, {"Net"}};
    ASSERT_TRUE(runImport(grid, r).ok);
    EXPECT_EQ(readText(dir.path() / "o.csv"), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Gross,Net\n"
                                              "1,,,,,W1,1320.5,7.00\n");
    r.ifExists = IfExists::Replace;
    r.amountFields = {"Net"};
    ASSERT_TRUE(runImport(grid, r).ok);
    EXPECT_EQ(readText(dir.path() / "o.csv"), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Gross,Net\n"
                                              "1,,,,,W1,1320.5,7\n");
}

// Only checked lines count; a cell of spaces is empty; a second column
// mapped to the field is checked too.
TEST_F(ImportRefusalTest, RequiredFieldEmptyOnACheckedLineIsRefused) {
    load("Works,PPS,PPS2\r\nW1,1T,x\r\nW2,,x\r\nW3, ,\r\nW4,,x\r\nW5,,x\r\nW6,,x\r\n", true);
    struct Case {
        const char* what;
        const char* mappings;
        std::vector<int32_t> unchecked;
        std::string expected;  // after "import failed, nothing written: "; empty when imported
    };
    const std::vector<Case> cases = {
        {"not mapped", "Works No\t(Ignore)\t(Ignore)", {}, "required field \"PPS No\" is mapped to no column; map a column to it"},
        {"first few named", "Works No\tPPS No\t(Ignore)", {},
         "5 checked required cells are empty (line 2 \"PPS\" (field \"PPS No\"), line 3 \"PPS\" (field \"PPS No\"), "
         "line 4 \"PPS\" (field \"PPS No\"), ...); fill them in or uncheck those lines"},
        {"second column", "Works No\tPPS No\tPPS No", {2, 4, 5, 6},
         "2 checked required cells are empty (line 3 \"PPS\" (field \"PPS No\"), line 3 \"PPS2\" (field \"PPS No\")); "
         "fill them in or uncheck those lines"},
        {"empty lines unchecked", "Works No\tPPS No\t(Ignore)", {2, 3, 4, 5, 6}, ""},
    };
    for (const Case& c : cases) {
        grid.SetAllFieldMappings(c.mappings);
        for (int32_t row = 1; row <= grid.Rows(); ++row) grid.SetChecked(row, true);
        for (int32_t row : c.unchecked) grid.SetChecked(row, false);
        ImportRequest r = request("o.csv");
        r.ifExists = IfExists::Replace;
        r.fields = {{"Works No"}, {"PPS No", TargetKind::Text, true}};
        ImportOutcome outcome = runImport(grid, r);
        EXPECT_EQ(outcome.ok, c.expected.empty()) << c.what;
        if (!c.expected.empty()) {
            EXPECT_EQ(outcome.message, "import failed, nothing written: " + c.expected) << c.what;
        }
        EXPECT_EQ(std::filesystem::exists(r.path), c.expected.empty()) << c.what;
    }
}

TEST_F(ImportRefusalTest, OutputThatIsTheInputUnderAnyNameIsRefused) {
    load("Works,Gross\r\nW1,1.5\r\n", true);
    grid.SetAllFieldMappings("Works No\tGross");
    const std::filesystem::path link = dir.path() / "link.csv";
    std::filesystem::create_hard_link(input, link);
    for (const std::string& name : {std::string("in.csv"), std::string("link.csv")}) {
        for (IfExists rule : {IfExists::Fail, IfExists::Replace}) {
            ImportRequest r = request(name);
            r.ifExists = rule;
            EXPECT_EQ(runImport(grid, r).message, "import failed, nothing written: " + r.path +
                                                      ": is the file being imported (" + input + "); name another output");
        }
    }
    EXPECT_EQ(readText(input), "Works,Gross\r\nW1,1.5\r\n");
}

TEST_F(ImportRefusalTest, AmountsBeyondFourDecimalsAreRoundedAndCounted) {
    load("Works,Gross\r\nW1,1.23456\r\nW2,2.5\r\nW3,0.00001\r\nW4,\r\n", true);
    grid.SetAllFieldMappings("Works No\tGross");
    ImportRequest r = request("o.csv");
    r.amountFields = {"Gross"};
    ImportOutcome outcome = runImport(grid, r);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.summary.rounded, 2u);
    EXPECT_EQ(outcome.message.substr(0, outcome.message.find(';')),
              "4 lines, 4 checked, 0 matched, 4 checked lines match no employee, 2 amounts rounded to four decimals");
    EXPECT_EQ(readText(dir.path() / "o.csv"), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Gross\n"
                                              "1,,,,,W1,1.2346\n2,,,,,W2,2.5\n3,,,,,W3,0\n4,,,,,W4,0\n");
}

// The check reads a cell as an amount only when its text alone cannot tell:
// its refusals are those of the whole rule, a zero amount whose text holds
// a letter or no digit, asked of every cell.
TEST_F(ImportRefusalTest, AmountCheckAgreesWithTheAmountReadForEveryCell) {
    const std::vector<std::string> cells = {
        "0", "0.00", "-0", " 7 ", "\t", "abc", "\xE2\x82\xAC", "$", "\xC2\xA3" "0", "1e5", "0x1", "12a", "--",
        ".", "1,2,3", "\xE2\x82\xAC" "1,320.50", "- 3", "+", "0.00001", "9999999999999999999999", "1 000", "\"\""};
    for (const std::string& cell : cells) {
        SCOPED_TRACE("cell [" + cell + "]");
        const std::string quotedCell = "\"" + [&] {
            std::string q;
            for (char c : cell) q += c == '"' ? std::string("\"\"") : std::string(1, c);
            return q;
        }() + "\"";
        load("Works,Gross\r\nW1," + quotedCell + "\r\n", true);
        grid.SetAllFieldMappings("Works No\tGross");
        const std::string text = grid.GetCellText(1, 1);
        const std::string t = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
        const bool digit = std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool letter = std::any_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        const bool refused = grid.GetCellValue(1, 1).units == 0 && !t.empty() && (!digit || letter);
        ImportRequest r = request("o.csv");
        r.amountFields = {"Gross"};
        std::string error;
        checkImport(grid, r, error);
        EXPECT_EQ(!error.empty(), refused) << error;
    }
}

// Many lines, so the import asks whether it is cancelled between batches.
TEST_F(ImportRefusalTest, CancelledImportLeavesTheOldOutputAndNoTemporaryFile) {
    std::string file = "Works,Gross\r\n";
    for (std::size_t i = 0; i < 3 * kImportBatch; ++i) file += "W" + std::to_string(i) + ",1\r\n";
    load(file, true);
    grid.SetAllFieldMappings("Works No\tGross");
    for (auto [name, format] : {std::pair{"o.csv", OutputFormat::Csv}, std::pair{"o.json", OutputFormat::Json},
                                std::pair{"o.sqlite", OutputFormat::Sqlite}, std::pair{"new.sqlite", OutputFormat::Sqlite}}) {
        const bool old = std::string(name) != "new.sqlite";
        if (old && format != OutputFormat::Sqlite) dir.write(name, "old\n");
        if (old && format == OutputFormat::Sqlite) exec((dir.path() / name).string(), "CREATE TABLE keep (x)");
        const std::vector<std::string> before = namesIn(dir.path());
        ImportRequest r = request(name, format);
        r.ifExists = IfExists::Replace;
        std::vector<std::string> during;
        r.progress = [&](std::size_t, std::size_t) { during = namesIn(dir.path()); };
        r.cancelled = [] { return true; };
        ImportOutcome outcome = runImport(grid, r);
        EXPECT_TRUE(outcome.cancelled) << name;
        EXPECT_EQ(outcome.message, "import cancelled after 2000 of 6000 records; " + r.path + " left as it was");
        EXPECT_EQ(namesIn(dir.path()), before) << name;
        if (old && format != OutputFormat::Sqlite) {
            EXPECT_EQ(readText(dir.path() / name), "old\n");
        }
        if (old && format == OutputFormat::Sqlite) {
            EXPECT_EQ(query(r.path, "SELECT name FROM sqlite_master"), "keep:text\n");
        }
        // An unnamed file while the CSV and JSON are written; a database the
        // import creates is not at its name until it commits.
        if (format != OutputFormat::Sqlite) {
            EXPECT_EQ(during, before) << name;
        }
        if (!old) {
            EXPECT_EQ(std::count(during.begin(), during.end(), name), 0);
        }
    }
}

}  // namespace
}  // namespace marlwick::importing
