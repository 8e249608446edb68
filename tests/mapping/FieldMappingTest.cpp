// The target-field list and the column mappings, as a host uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostFixture.h"
#include "support/Readback.h"

namespace marlwick {
namespace {

using test::itemsOf;

// The field list and the column mappings are two separate states. SetMapList fills the first, read
// back here from List1; SetAllFieldMappings fills the second, read back through the two mapping
// getters.
class FieldMappingTest : public test::HostFixture {
protected:
    // Keeps the item texts in list order and drops the item data, so nothing here checks that
    // data.
    std::vector<std::string> fieldList() const {
        std::vector<std::string> names;
        for (const auto& [text, data] : itemsOf(container.List1())) names.push_back(text);
        return names;
    }
};

TEST_F(FieldMappingTest, SetMapListCutsAtEveryCommaAndTrimsOnlyTheEnds) {
    struct Case {
        const char* in;
        std::vector<std::string> items;
    };
    // Only spaces at the two ends of the whole string go: "  Works No, Amount  " gives "Works No"
    // and " Amount", the space after the comma staying. Tabs are not trimmed, and quotes neither
    // protect a comma nor disappear.
    const Case cases[] = {
        {"Works No,Employee Name,PPS No,Amount", {"Works No", "Employee Name", "PPS No", "Amount"}},
        {"  Works No, Amount  ", {"Works No", " Amount"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"\"Quoted, name\"", {"\"Quoted", " name\""}},
        {"\tTabbed\t", {"\tTabbed\t"}},
        {"(Ignore),Amount", {"(Ignore)", "Amount"}},
    };
    // All cases run on one grid, so each call must also replace the items the case before it left.
    for (const Case& c : cases) {
        grid.SetMapList(c.in);
        EXPECT_EQ(fieldList(), c.items) << c.in;
    }
}

TEST_F(FieldMappingTest, SetMapListOfNothingKeepsTheList) {
    grid.SetMapList("Works No,Amount");
    const int before = paints();
    // A string of spaces alone counts as nothing too, so the two names set above must outlast all
    // three calls.
    for (const char* in : {"", " ", "     "}) grid.SetMapList(in);
    EXPECT_EQ(fieldList(), (std::vector<std::string>{"Works No", "Amount"}));
    EXPECT_EQ(paints(), before) << "the field list repaints nothing";
}

TEST_F(FieldMappingTest, BeforeAnyLoad) {
    EXPECT_EQ(grid.GetAllFieldMappings(), "");
    EXPECT_EQ(grid.GetFieldMappingForCol(0), "(Ignore)");
    // With no file loaded there is no column an entry could belong to, so both getters answer as
    // they did before this call.
    grid.SetAllFieldMappings("Works No\tAmount");
    EXPECT_EQ(grid.GetAllFieldMappings(), "") << "no columns, so nothing to show";
    EXPECT_EQ(grid.GetFieldMappingForCol(0), "(Ignore)");
}

TEST_F(FieldMappingTest, ALoadedFileStartsWithEveryColumnIgnored) {
    load("a\tb\tc\r\n1\t2\t3");
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\t(Ignore)\t(Ignore)");
    grid.SetMapList("Works No,Amount");
    EXPECT_EQ(grid.GetAllFieldMappings(), "(Ignore)\t(Ignore)\t(Ignore)") << "a new field list leaves mappings alone";
}

// The column is a variant: compared as a number against the last column,
// then rounded half to even. Mappings A, B, C tell the columns apart.
TEST_F(FieldMappingTest, GetFieldMappingForColReadsAVariantColumn) {
    load("a\tb\tc");
    grid.SetAllFieldMappings("A\tB\tC");
    struct Case {
        Variant col;
        const char* mapping;
    };
    // The order of the two steps decides the edges. 2.4 would round to 2, but it is already above
    // the last column, 2, and is refused; -0.5 rounds to 0 and passes. Halves go to the even
    // number: 0.5 gives column 0 and 1.5 gives column 2. Currency counts ten-thousandths, so 15000
    // is 1.5 and lands on "C".
    const Case cases[] = {
        {0, "A"},
        {1, "B"},
        {2, "C"},
        {3, "(Ignore)"},
        {-1, "(Ignore)"},
        {1.4, "B"},
        {1.5, "C"},
        {0.5, "A"},
        {1.6, "C"},
        {2.4, "(Ignore)"},  // beyond the last column before any rounding
        {-0.5, "A"},        // not below 0 once rounded
        {-0.51, "(Ignore)"},
        {"1", "B"},
        {" 2 ", "C"},
        {"1.5", "C"},
        {"x", "(Ignore)"},
        {"", "(Ignore)"},
        {Variant(), "A"},  // empty counts as 0
        {Variant::null(), "(Ignore)"},
        {true, "(Ignore)"},  // -1
        {false, "A"},
        {Variant(int16_t{2}), "C"},
        {Currency{15000}, "C"},
        {-1e12, "(Ignore)"},
    };
    for (const Case& c : cases) {
        // Quotes in the label tell the string "1" from the number 1; a value that has no number is
        // printed as -999.
        const std::string label = c.col.asString() ? "\"" + *c.col.asString() + "\"" : std::to_string(c.col.toNumber().value_or(-999));
        EXPECT_EQ(grid.GetFieldMappingForCol(c.col), c.mapping) << label;
    }
}

TEST_F(FieldMappingTest, SetAllFieldMappingsReplacesTheWholeArray) {
    load("a\tb\tc");
    int before = paints();
    grid.SetAllFieldMappings("Works No\tAmount");
    EXPECT_GT(paints(), before) << "the header band shows the new mappings";
    EXPECT_EQ(grid.GetFieldMappingForCol(0), "Works No");
    EXPECT_EQ(grid.GetFieldMappingForCol(1), "Amount");
    EXPECT_EQ(grid.GetFieldMappingForCol(2), "(Ignore)") << "no entry for the third column";
    EXPECT_EQ(grid.GetAllFieldMappings(), "Works No\tAmount");

    // The whole array is returned whatever the file's width, but a single column is checked
    // against the file's last column, here 2, so index 3 is refused although an entry exists for
    // it.
    grid.SetAllFieldMappings("A\tB\tC\tPPS No");
    EXPECT_EQ(grid.GetAllFieldMappings(), "A\tB\tC\tPPS No") << "more entries than columns are kept";
    EXPECT_EQ(grid.GetFieldMappingForCol(3), "(Ignore)") << "but not read as a column";

    // Two tabs separate three empty entries.
    grid.SetAllFieldMappings("\t\t");
    EXPECT_EQ(grid.GetAllFieldMappings(), "\t\t");
    EXPECT_EQ(grid.GetFieldMappingForCol(1), "") << "an empty entry is an empty name, not \"(Ignore)\"";

    grid.SetAllFieldMappings(" x \t\"y\"\t(ignore)");
    EXPECT_EQ(grid.GetAllFieldMappings(), " x \t\"y\"\t(ignore)") << "nothing trimmed or checked";

    // The count is taken again because the calls since the first one may have repainted.
    before = paints();
    grid.SetAllFieldMappings("");
    EXPECT_EQ(paints(), before) << "an empty string changes nothing and repaints nothing";
    EXPECT_EQ(grid.GetAllFieldMappings(), " x \t\"y\"\t(ignore)");
}

TEST_F(FieldMappingTest, AHundredThousandMappingsRoundTrip) {
    load("a\tb");
    std::string many;
    // The tab goes before every entry but the first; a trailing one would add an empty entry.
    for (int i = 0; i < 100000; ++i) many += (i ? "\t" : "") + std::to_string(i);
    grid.SetAllFieldMappings(many);
    EXPECT_EQ(grid.GetAllFieldMappings(), many);
    EXPECT_EQ(grid.GetFieldMappingForCol(1), "1");
}

}  // namespace
}  // namespace marlwick
