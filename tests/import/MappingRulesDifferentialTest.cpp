// The import's field names, the mapping help and the field list against
// their rules written out plainly (support/PlainMappingRules.h), on random
// small inputs drawn from names that collide: cases and spaces that compare
// equal, names that look like a repeat's (" (2)"), "(Ignore)" and empty ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "marlwick/HeadlessHost.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/MappingHelp.h"
#include "support/PlainMappingRules.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

const std::vector<std::string> kNames = {"Gross", "gross", "GROSS", "Gross (2)", "gross (3)", "Gross (2) (2)",
                                         "Line",  "line (2)", "Works No", "(Ignore)", "",  " Gross ", "Net"};

class Draw {
public:
    explicit Draw(unsigned seed) : m_random(seed) {}
    std::size_t upTo(std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(m_random); }
    const std::string& name() { return kNames[upTo(kNames.size() - 1)]; }
    std::vector<std::string> names(std::size_t least, std::size_t most) {
        std::vector<std::string> out(least + upTo(most - least));
        for (std::string& s : out) s = name();
        return out;
    }

private:
    std::mt19937 m_random;
};

std::string joinedTabs(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "\t" : "") + parts[i];
    return s;
}

std::vector<std::string> fieldNames(const std::vector<ImportField>& fields) {
    std::vector<std::string> names;
    for (const ImportField& f : fields) names.push_back(f.name);
    return names;
}

TEST(MappingRulesDifferentialTest, RepeatedFieldNamesAreThePlainRulesNames) {
    test::TempDir dir;
    HeadlessHost host(400, 200);
    Tabulon& grid = host.control();
    ASSERT_TRUE(grid.OpenFile(dir.write("wide.txt", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"), eTabFormat));
    for (unsigned seed = 0; seed < 400; ++seed) {
        Draw draw(seed);
        const std::string mappings = joinedTabs(draw.names(1, 12));
        grid.SetAllFieldMappings(mappings);
        ASSERT_EQ(fieldNames(importFields(grid, {})), test::plainFieldNames(grid)) << "seed " << seed << ": " << mappings;
    }
}

// Two grids loaded alike, one helped by the plain rule and one by the fast
// one: the same counts, unknown fields, mappings and widths.
TEST(MappingRulesDifferentialTest, MappingHelpDoesWhatThePlainRuleDoes) {
    test::TempDir dir;
    HeadlessHost plainHost(400, 200);
    HeadlessHost fastHost(400, 200);
    Tabulon& plain = plainHost.control();
    Tabulon& fast = fastHost.control();
    for (unsigned seed = 0; seed < 300; ++seed) {
        Draw draw(seed);
        const std::vector<std::string> headers = draw.names(1, 6);
        const std::string file = dir.write("f.txt", joinedTabs(headers) + "\r\n1\r\n");
        const bool hasHeaders = draw.upTo(3) != 0;
        // The control's mappings before the help: as many as the file has
        // columns, or another number of them.
        const std::string before = draw.upTo(1) == 0 ? joinedTabs(draw.names(1, 8)) : std::string();
        for (Tabulon* grid : {&plain, &fast}) {
            grid->HasHeaders(hasHeaders);
            ASSERT_TRUE(grid->OpenFile(file, eTabFormat));
            grid->SetAllFieldMappings(before);
        }
        const std::vector<std::string> fields = draw.upTo(3) == 0 ? std::vector<std::string>{} : draw.names(1, 6);
        std::optional<SavedMappings> saved;
        if (draw.upTo(3) != 0) {
            saved.emplace();
            saved->mappings = draw.names(0, 6);
            if (draw.upTo(2) != 0) saved->headers = draw.names(0, 6);
            for (std::size_t j = draw.upTo(6); j > 0; --j) saved->widths.push_back(static_cast<int32_t>(draw.upTo(2) * 60));
        }
        const SavedMappings* given = saved ? &*saved : nullptr;
        const MappingHelpResult expected = test::plainMappingHelp(plain, fields, given);
        const MappingHelpResult got = applyMappingHelp(fast, fields, given);
        const std::string what = "seed " + std::to_string(seed) + ": headers " + joinedTabs(headers);
        ASSERT_EQ(got.byHeader, expected.byHeader) << what;
        ASSERT_EQ(got.restored, expected.restored) << what;
        ASSERT_EQ(got.widths, expected.widths) << what;
        ASSERT_EQ(got.byPosition, expected.byPosition) << what;
        ASSERT_EQ(got.unknown, expected.unknown) << what;
        ASSERT_EQ(fast.GetAllFieldMappings(), plain.GetAllFieldMappings()) << what;
        for (int32_t c = 0; c < plain.Cols(); ++c) ASSERT_EQ(fast.ColumnWidth(c), plain.ColumnWidth(c)) << what;
    }
}

TEST(MappingRulesDifferentialTest, FieldListIsThePlainRulesList) {
    const std::vector<std::string> lines = {"Gross", "gross", " Gross ", "", "  ", "Net", "Gross\r", "Works No",
                                            "a,b"};
    for (unsigned seed = 0; seed < 400; ++seed) {
        Draw draw(seed);
        std::string text;
        for (std::size_t i = draw.upTo(10); i > 0; --i) text += lines[draw.upTo(lines.size() - 1)] + "\n";
        if (draw.upTo(1) == 0 && !text.empty()) text.pop_back();  // no line end at the very end
        std::string error;
        const auto fields = parseFieldList(text, error);
        const auto names = fields ? std::optional(fieldNames(*fields)) : std::nullopt;
        ASSERT_EQ(names, test::plainFieldList(text)) << "seed " << seed;
    }
}

}  // namespace
}  // namespace marlwick::importing
