// The packed employee table: what goes in reads back field by field, reads
// outside it fail, and its records outlive a replaced table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/EmployeeTable.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

using Records = std::vector<EmployeeRecord>;

// The builder gets no record count here, so tables made this way take the growing path, not the
// one reserved up front.
EmployeeRecords pack(const Records& records) {
    EmployeeRecordsBuilder builder;
    for (const EmployeeRecord& r : records) builder.push_back({r[0], r[1], r[2], r[3], r[4]});
    return builder.finish();
}

TEST(EmployeeTable, ReadsBackWhatWasPacked) {
    using namespace std::string_literals;
    // A single record with five empty fields still makes a table. The others put blank fields and
    // records between filled ones and use an embedded NUL, tabs, line breaks, a long field and a
    // non-ASCII letter, none of which may end or shift a field.
    const Records cases[] = {
        {{}},
        {{"G1", "Mary Smith", "W7", "1234567T", "MARYSMITH"}, {}, {"", "", "", "", "K"}, {"G4", "", "", "", ""}},
        {{"nul\0inside"s, "tab\tand\r\nbreak", std::string(5000, 'x'), "", "Ó"}},
    };
    for (const Records& records : cases) {
        const EmployeeTable table(pack(records));
        ASSERT_TRUE(table.exists());
        // Records count from zero, so four of them give a last index of 3.
        ASSERT_EQ(table.lastIndex(), static_cast<int32_t>(records.size()) - 1);
        EXPECT_EQ(static_cast<Records>(*table.records()), records);
        for (int32_t k = 0; k <= table.lastIndex(); ++k)
            for (int32_t c = 0; c < 5; ++c) {
                EXPECT_EQ(table.fieldView(k, c), records[k][c]) << k << ", " << c;
                EXPECT_EQ(table.field(k, c), records[k][c]) << k << ", " << c;
            }
    }
}

TEST(EmployeeTable, ReadsOutsideTheTableFail) {
    const EmployeeTable none;
    EXPECT_FALSE(none.exists());
    // With -1, a loop from 0 up to and including lastIndex() does not run at all on a missing
    // table.
    EXPECT_EQ(none.lastIndex(), -1);
    EXPECT_EQ(none.records(), nullptr);
    EXPECT_THROW((void)none.fieldView(0, 0), Fault);

    EXPECT_FALSE(EmployeeTable(pack({})).exists()) << "no records is no table";

    const EmployeeTable two(pack({{"G1", "Ann", "", "", "ANN"}, {"G2", "Bob", "", "", "BOB"}}));
    // The table has records 0 and 1 and columns 0 to 4, so 2 and 5 are the first values past the
    // end. The extreme values must fail as well, not wrap round into a valid position.
    for (auto [employee, column] : {std::pair{-1, 0}, {2, 0}, {INT32_MAX, 0}, {0, -1}, {0, 5}, {INT32_MIN, INT32_MIN}}) {
        EXPECT_THROW((void)two.fieldView(employee, column), Fault) << employee << ", " << column;
        EXPECT_THROW((void)two.field(employee, column), Fault) << employee << ", " << column;
    }
    EXPECT_EQ(two.fieldView(1, 4), "BOB");
}

TEST(EmployeeTable, RecordsOutliveTheTableTheyCameFrom) {
    EmployeeTable table(pack({{"G1", "Ann", "", "", "ANN"}}));
    const auto held = table.records();
    // The name is only a view into the text of `held`. It stays readable after the table is
    // replaced because `held` still owns the records.
    const std::string_view name = held->field(0, 1);
    table = EmployeeTable(pack({{"H1", "Bob", "", "", "BOB"}}));
    EXPECT_NE(table.records(), held) << "a replaced table has other records";
    EXPECT_EQ(name, "Ann");
    EXPECT_EQ(table.fieldView(0, 1), "Bob");
}

TEST(EmployeeTable, HoldsItsTextAndFortyBytesPerRecord) {
    EmployeeRecordsBuilder empty(1000000);
    for (int k = 0; k < 1000000; ++k) empty.push_back({});
    // Empty fields add no text, so the whole size is 40 bytes per record, 8 for each of the five
    // fields.
    EXPECT_EQ(empty.finish().bytesHeld(), 1000000u * 40) << "reserved up front, no slack";

    // Grown without a count: the text (just over a power of two, where
    // doubling leaves the most slack) is cut to its size; the offsets keep at
    // most the vector's growth.
    EmployeeRecordsBuilder grown;
    const std::string name(1000, 'x');
    for (int k = 0; k < 1050; ++k) grown.push_back({"G", name, "", "", ""});
    // The text is 1050 * 1001 = 1,051,050 bytes, just over 1,048,576, so a doubled buffer of about
    // 2 million would break the limit. 80 per record allows the offsets twice their 40 bytes.
    EXPECT_LE(grown.finish().bytesHeld(), 1050u * (1 + name.size()) + 1050u * 80);
}

}  // namespace
}  // namespace marlwick
