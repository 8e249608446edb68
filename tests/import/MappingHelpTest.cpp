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

// Widths of their own travel with the mappings, by header or by position;
// a grid of uniform widths writes the file as it always has, and files
// without the widths line read as before.
TEST_F(MappingHelpTest, ColumnWidthsAreSavedAndRestoredAsTheMappingsAre) {
    load("Works\tName\tPay\r\nW7\tMary\t1\r\n", true);
    grid.SetAllFieldMappings("Works No\tEmployee Name\tGross");
    const int32_t uniform = grid.ColumnWidth(0);
    EXPECT_EQ(savedMappingsText(grid), "Works No\tEmployee Name\tGross\nWorks\tName\tPay\n");
    grid.ColumnWidth(1, 230);
    const std::string text = savedMappingsText(grid);
    EXPECT_EQ(text, "Works No\tEmployee Name\tGross\nWorks\tName\tPay\n\t230\t\n");
    const SavedMappings saved = parseSavedMappings(text);
    EXPECT_EQ(saved.widths, (std::vector<int32_t>{0, 230, 0}));

    load("Pay\tName\tWorks\r\n1\tMary\tW7\r\n", true);  // by header: Name moved to column 1... and 2
    MappingHelpResult r = applyMappingHelp(grid, {}, &saved);
    EXPECT_EQ(r.widths, 1);
    EXPECT_EQ(grid.ColumnWidth(1), 230);
    load("Name\tPay\r\nMary\t1\r\n", true);
    applyMappingHelp(grid, {}, &saved);
    EXPECT_EQ(grid.ColumnWidth(0), 230) << "Name is column 0 now";
    EXPECT_EQ(grid.ColumnWidth(1), uniform);

    load("W7\tMary\tx\r\n", false);  // by position, and written with an empty header line
    grid.ColumnWidth(0, 50);
    const std::string positional = savedMappingsText(grid);
    EXPECT_EQ(positional.substr(positional.find('\n')), "\n\n50\t\t\n");
    grid.ColumnWidth(1, 70);  // a tie cannot tell which width is the uniform one: all are written
    const std::string tied = savedMappingsText(grid);
    EXPECT_EQ(tied.substr(tied.find('\n')), "\n\n50\t70\t" + std::to_string(uniform) + "\n");
    grid.ColumnWidth(1, 0);
    const SavedMappings byPosition = parseSavedMappings(positional);
    EXPECT_FALSE(byPosition.headers.has_value());
    load("W8\tJohn\tx\r\n", false);
    EXPECT_EQ(applyMappingHelp(grid, {}, &byPosition).widths, 1);
    EXPECT_EQ(grid.ColumnWidth(0), 50);

    for (const char* old : {"Works No\tGross\n", "Works No\tGross\nWorks\tPay\n", "Works No\tGross\r\nWorks\tPay\r\n"})
        EXPECT_TRUE(parseSavedMappings(old).widths.empty()) << old;
    EXPECT_EQ(parseSavedMappings("a\tb\tc\n\n12\tx\t-3\t999999\n").widths, (std::vector<int32_t>{12, 0, 0, 0}));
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

// Whether the file was read with a header line travels with the mappings:
// told by the header texts, or by a line of its own where those are empty;
// files written before read as they were written.
TEST_F(MappingHelpTest, TheHeaderLineChoiceIsReadBackFromTheMappings) {
    struct Case {
        const char* name;
        std::string bytes;
        bool headers;
        const char* text;  // the mappings file written, or nullptr when it is not the point
    };
    const Case cases[] = {
        {"titles", "Works\tPay\r\nW7\t1\r\n", true, "(Ignore)\t(Ignore)\nWorks\tPay\n"},
        {"no header line", "W7\t1\r\n", false, "(Ignore)\t(Ignore)\n"},
        {"one column, its title empty", "\r\nW7\r\n", true, "(Ignore)\n\n\nheader line\n"},
        {"one column, no header line", "\r\nW7\r\n", false, "(Ignore)\n"},
    };
    for (const Case& c : cases) {
        load(c.bytes, c.headers);
        const std::string text = savedMappingsText(grid);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.name;
        }
        EXPECT_EQ(parseSavedMappings(text).headerLine, c.headers) << c.name;
    }
    // Files of every earlier form, and the mark after widths.
    EXPECT_TRUE(parseSavedMappings("a\tb\n\n\t40\nheader line\n").headerLine);
    for (const auto& [old, headerLine] : std::vector<std::pair<std::string, bool>>{
             {"a\tb\n", false}, {"a\tb\nX\tY\n", true}, {"a\tb\n\n12\t\n", false}, {"a\tb\r\nX\tY\r\n\t5\r\n", true}})
        EXPECT_EQ(parseSavedMappings(old).headerLine, headerLine) << old;
}

TEST(FieldListTest, OneNameALineTrimmedWithoutDuplicatesOrCommas) {
    std::string error;
    const auto fields = parseFieldList("Works No\r\n\n  Gross  \nGross\nPPS No", error);
    ASSERT_TRUE(fields.has_value()) << error;
    EXPECT_EQ(fieldNames(*fields), (std::vector<std::string>{"Works No", "Gross", "PPS No"}));
    EXPECT_FALSE(parseFieldList("Works No\nGross, Net\n", error).has_value());
    EXPECT_EQ(error, "line 2: a field name cannot hold a comma");
}

TEST(FieldListTest, KindsAndRequiredFollowTheNameAfterTabs) {
    std::string error;
    const auto fields =
        parseFieldList("Works No\tText\nWorks No\t text \t required\nGross\tamount\nName\ttext\trequired\nGross\tamount\n"
                       "Works No\n",
                       error);
    // "Text" is no kind word: kinds are spelt as the list writes them.
    EXPECT_FALSE(fields.has_value());
    EXPECT_EQ(error, "line 1: unknown field kind \"Text\" (text or amount)");
    const auto good = parseFieldList(" Works No \t text \t required \nGross\tamount\r\nName\nGross\tamount\n", error);
    ASSERT_TRUE(good.has_value()) << error;
    EXPECT_EQ(*good, (std::vector<TargetField>{{"Works No", TargetKind::Text, true},
                                             {"Gross", TargetKind::Amount, false},
                                             {"Name", TargetKind::Text, false}}));
    // Written back, the list reads as the same fields.
    const std::string written = fieldListText(*good);
    EXPECT_EQ(written, "Works No\ttext\trequired\nGross\tamount\nName\n");
    EXPECT_EQ(parseFieldList(written, error), good);
}

// A tab separates the kind, so no name holds one; a NUL or a line break
// would reach the output's field names and the mappings file's one line.
TEST(FieldListTest, NamesTheMappingsCannotHoldAreRefusedNamingTheirLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"Works No\nGross\tNet\n", "line 2: unknown field kind \"Net\" (text or amount)"},
        {"Gross\t\n", "line 1: unknown field kind \"\" (text or amount)"},
        {"Gross\tamount\trequired\tnow\n", "line 1: unknown flag \"required\tnow\" after the kind (only \"required\")"},
        {"Gross\tamount\toptional\n", "line 1: unknown flag \"optional\" after the kind (only \"required\")"},
        {"\tamount\n", "line 1: a kind with no field name"},
        {"Gross\tamount\nGross\n", "line 2: \"Gross\" is listed again with another kind"},
        {std::string("Works No\r\nName\r\nGr\0ss\r\n", 23), "line 3: a field name cannot hold a NUL"},
        {"Works No\nGross\rNet\n", "line 2: a field name cannot hold a line break"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFieldList(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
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
