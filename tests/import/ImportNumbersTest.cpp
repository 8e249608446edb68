// Numbers in the records: their text in CSV and JSON is the amount's one
// text form, and SQLite holds the number that text reads as, for amounts at
// every magnitude, the ends of the range and where a double stops being
// exact.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <string>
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
