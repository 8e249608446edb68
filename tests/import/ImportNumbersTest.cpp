// Numbers in the records: their text in CSV and JSON is the amount's one
// text form, and SQLite holds the number that text reads as, for amounts at
// every magnitude, the ends of the range and where a double stops being
// exact.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "marlwick/HeadlessHost.h"
#include "marlwick/Import.h"
#include "marlwick/ImportRecords.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

std::vector<int64_t> amountsToTry() {
    constexpr int64_t kExact = int64_t{1} << 53;
    std::vector<int64_t> units = {0,           1,         -1,        5,         -5,         9999,
                                  10000,       10001,     -10001,    123400,    1000000,    kExact - 1,
                                  kExact,      kExact + 1, -kExact - 1, kExact + 3, -kExact - 5,
                                  std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                                  std::numeric_limits<int64_t>::min() + 1};
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 400; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        uint64_t modulus = 10;
        for (int digits = i % 19; digits > 0; --digits) modulus *= 10;
        const auto magnitude = static_cast<int64_t>((state >> 1) % modulus);
        units.push_back(i % 3 == 0 ? -magnitude : magnitude);
    }
    return units;
}

TEST(ImportNumbersTest, NumberTextIsTheAmountsOneTextForm) {
    for (int64_t units : amountsToTry()) {
        FieldValue value;
        value.type = FieldValue::Type::Amount;
        value.amount = Currency{units};
        EXPECT_EQ(valueText(value), Currency{units}.toText()) << units;
    }
    for (int64_t line : {int64_t{0}, int64_t{1}, int64_t{-7}, std::numeric_limits<int64_t>::max(),
                         std::numeric_limits<int64_t>::min()}) {
        FieldValue value;
        value.type = FieldValue::Type::Integer;
        value.integer = line;
        EXPECT_EQ(valueText(value), std::to_string(line));
    }
}

// Each amount imported, beside the number its text reads as (an integer
// without a decimal point, else strtod's nearest double), compared in SQL,
// where numbers compare exactly.
TEST(ImportNumbersTest, SqliteHoldsTheNumberTheAmountsTextReadsAs) {
    const std::vector<int64_t> units = amountsToTry();
    std::string file = "Gross\r\n";
    for (int64_t u : units) file += Currency{u}.toText() + "\r\n";
    test::TempDir dir;
    HeadlessHost host(300, 200);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", file), eTabFormat));
    grid.SetAllFieldMappings("Gross");
    grid.SelectAll();
    ImportRequest request;
    request.path = (dir.path() / "o.sqlite").string();
    request.format = OutputFormat::Sqlite;
    request.amountFields = {"Gross"};
    const ImportOutcome outcome = runImport(grid, request);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    ASSERT_EQ(outcome.records, units.size());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(request.path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE expected(line INTEGER, v NUMERIC)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO expected VALUES (?, ?)", -1, &insert, nullptr), SQLITE_OK);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::string text = Currency{units[i]}.toText();
        sqlite3_bind_int64(insert, 1, static_cast<int64_t>(i + 1));
        if (text.find('.') == std::string::npos) sqlite3_bind_int64(insert, 2, std::strtoll(text.c_str(), nullptr, 10));
        else sqlite3_bind_double(insert, 2, std::strtod(text.c_str(), nullptr));
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* differ = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT e.line, quote(i.Gross), quote(e.v) FROM expected e LEFT JOIN import i ON "
                                 "i.Line = e.line WHERE i.Gross IS NOT e.v OR typeof(i.Gross) <> typeof(e.v)",
                                 -1, &differ, nullptr),
              SQLITE_OK);
    while (sqlite3_step(differ) == SQLITE_ROW)
        ADD_FAILURE() << "line " << sqlite3_column_int64(differ, 0) << ": "
                      << reinterpret_cast<const char*>(sqlite3_column_text(differ, 1)) << " for "
                      << reinterpret_cast<const char*>(sqlite3_column_text(differ, 2));
    sqlite3_finalize(differ);
    sqlite3_close(db);
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

std::string readBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Outputs of several mebibytes, written a piece at a time, are their
// records end to end: texts that need quotes or escapes and texts that
// do not, long and empty, amounts and lines, across every boundary. (A tab
// file's cells hold no quotes; the tests of each format have them.)
TEST(ImportBytesTest, LargeCsvAndJsonAreEveryRecordInOrder) {
    const int lines = 40000;
    std::string file = "Note\tGross\r\n";
    std::string csv = "Line,Employee ID,Employee Name,Works No,PPS No,Note,Gross\n";
    std::string json = "[";
    for (int i = 1; i <= lines; ++i) {
        std::string note;
        std::string csvNote;
        std::string jsonNote;
        switch (i % 4) {
        case 0: note = std::string(static_cast<std::size_t>(i % 500), 'x'); break;
        case 1: note = "a, b\x01 " + std::to_string(i); break;
        case 2: break;
        case 3: note = "back\\slash " + std::string(static_cast<std::size_t>(i % 300), 'y'); break;
        }
        if (i % 4 == 1) {
            csvNote = "\"a, b\x01 " + std::to_string(i) + "\"";
            jsonNote = "\"a, b\\u0001 " + std::to_string(i) + "\"";
        } else if (i % 4 == 3) {
            csvNote = note;
            jsonNote = "\"back\\\\slash " + note.substr(11) + "\"";
        } else {
            csvNote = note;
            jsonNote = "\"" + note + "\"";
        }
        const std::string gross = std::to_string(i / 100) + "." + std::to_string(i % 100 + 100).substr(1);
        const std::string grossText = Currency{static_cast<int64_t>(i) * 100}.toText();
        file += note + "\t\xE2\x82\xAC" + gross + "\r\n";
        csv += std::to_string(i) + ",,,,," + csvNote + "," + grossText + "\n";
        json += std::string(i == 1 ? "\n" : ",\n") + "  {\"Line\": " + std::to_string(i) +
                ", \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", \"Note\": " +
                jsonNote + ", \"Gross\": " + grossText + "}";
    }
    json += "\n]\n";
    ASSERT_GT(json.size(), std::size_t{8} << 20) << "past the points where the writes go out";

    test::TempDir dir;
    HeadlessHost host(300, 200);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    ASSERT_TRUE(grid.OpenFile(dir.write("t.txt", file), eTabFormat));
    grid.SetAllFieldMappings("Note\tGross");
    grid.SelectAll();
    for (auto [format, name, expected] : {std::tuple{OutputFormat::Csv, "o.csv", &csv}, {OutputFormat::Json, "o.json", &json}}) {
        ImportRequest request;
        request.path = (dir.path() / name).string();
        request.format = format;
        request.amountFields = {"Gross"};
        const ImportOutcome outcome = runImport(grid, request);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        const std::string got = readBytes(request.path);
        ASSERT_EQ(got.size(), expected->size()) << name;
        const auto differ = std::mismatch(got.begin(), got.end(), expected->begin());
        EXPECT_TRUE(differ.first == got.end()) << name << " differs at byte " << (differ.first - got.begin());
    }
}

}  // namespace
}  // namespace marlwick::importing
