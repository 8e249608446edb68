// Columns that start mapped: by a header naming a target field, and by saved
// mappings restored by header text or by position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marlwick/MappingHelp.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

class MappingHelpTest : public ::testing::Test {
protected:
    void load(const std::string& bytes, bool headers) {
        grid.HasHeaders(headers);
        ASSERT_TRUE(grid.OpenFile(dir.write("f" + std::to_string(++files) + ".txt", bytes), eTabFormat));
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
    int files = 0;
    const std::vector<std::string> fields{"(Ignore)", "Works No", "Employee Name", "Gross"};
};

TEST_F(MappingHelpTest, HeaderNamingAFieldIgnoringCaseAndSurroundingSpaces) {
    load("  works no \tEMPLOYEE NAME\tGross pay\tgross\r\nW7\tMary\t1\t2\r\n", true);
    MappingHelpResult r = applyMappingHelp(grid, fields, nullptr);
    EXPECT_EQ(r.byHeader, 3);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\tEmployee Name\t(Ignore)\tGross");
}

TEST_F(MappingHelpTest, NoHeaderLineMapsNothingByName) {
    load("Works No\tGross\r\nW7\t1\r\n", false);
    EXPECT_EQ(applyMappingHelp(grid, fields, nullptr).byHeader, 0);
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\t(Ignore)");
}

TEST_F(MappingHelpTest, SavedMappingsFollowTheirHeadersWhenColumnsMove) {
    load("Works\tName\tPay\r\nW7\tMary\t1\r\n", true);
    grid.SetAllFieldMappings("Works No\tEmployee Name\tGross");
    const SavedMappings saved = parseSavedMappings(savedMappingsText(grid));

    load("Pay\tExtra\tworks \tName\r\n1\tx\tW7\tMary\r\n", true);
    MappingHelpResult r = applyMappingHelp(grid, {}, &saved);
    EXPECT_FALSE(r.byPosition);
    EXPECT_EQ(r.restored, 3);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Gross\t(Ignore)\tWorks No\tEmployee Name");
}

TEST_F(MappingHelpTest, SavedMappingsDecideOverAHeaderNamingAField) {
    load("Works No\tGross\r\nW7\t1\r\n", true);
    const SavedMappings saved = parseSavedMappings("(Ignore)\tGross\nWorks No\tGross\n");
    applyMappingHelp(grid, fields, &saved);
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\tGross");
}

TEST_F(MappingHelpTest, ByPositionWithoutAHeaderLineOnEitherSide) {
    const SavedMappings saved = parseSavedMappings("Works No\t(Ignore)\tGross\r\n");
    EXPECT_FALSE(saved.headers.has_value());
    // The file has a header line, the saved mappings none: by position, and
    // the column past the saved ones is still mapped by its header.
    load("a\tb\tc\tgross\r\n1\t2\t3\t4\r\n", true);
    MappingHelpResult r = applyMappingHelp(grid, fields, &saved);
    EXPECT_TRUE(r.byPosition);
    EXPECT_EQ(r.restored, 2);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\t(Ignore)\tGross\tGross");

    // Saved with headers, but this file has none: by position too.
    const SavedMappings withHeaders = parseSavedMappings("Gross\tWorks No\nPay\tWorks\n");
    load("1\tW7\r\n", false);
    EXPECT_TRUE(applyMappingHelp(grid, fields, &withHeaders).byPosition);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Gross\tWorks No");
}

TEST_F(MappingHelpTest, HeadersWithTabsOrLineBreaksAreSavedFlat) {
    grid.HasHeaders(true);
    ASSERT_TRUE(grid.OpenFile(dir.write("q.csv", "\"a\nb\",c\r\n1,2\r\n"), eCommaFormat));
    grid.SetAllFieldMappings("Gross\tWorks No");
    EXPECT_EQ(savedMappingsText(grid), "Gross\tWorks No\na b\tc\n");
}

TEST(FieldListTest, OneNameALineTrimmedWithoutDuplicatesOrCommas) {
    std::string error;
    EXPECT_EQ(parseFieldList("Works No\r\n\n  Gross  \nGross\nPPS No", error),
              (std::vector<std::string>{"Works No", "Gross", "PPS No"}));
    EXPECT_FALSE(parseFieldList("Works No\nGross, Net\n", error).has_value());
    EXPECT_EQ(error, "line 2: a field name cannot hold a comma");
}

}  // namespace
}  // namespace marlwick::importing

namespace marlwick::importing {
namespace {

TEST(MappingHelpUnknownTest, SavedMappingsOfFieldsTheListLacksAreReportedAndLeftUnmapped) {
    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
    ASSERT_TRUE(grid.OpenFile(dir.write("f.txt", "W7\t1\t2\r\n"), eTabFormat));
    const SavedMappings saved = parseSavedMappings("Works No\tNet\tBonus\n");
    MappingHelpResult r = applyMappingHelp(grid, {"(Ignore)", "Works No", "Gross"}, &saved);
    EXPECT_EQ(r.restored, 1);
    EXPECT_EQ(r.unknown, (std::vector<std::string>{"Net", "Bonus"}));
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\t(Ignore)\t(Ignore)");
    EXPECT_EQ(unknownMappingsText(r),
              "saved mappings name fields the field list lacks (Net, Bonus); their columns are left unmapped");
}

}  // namespace
}  // namespace marlwick::importing
