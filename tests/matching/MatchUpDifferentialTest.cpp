// MatchUp, which uses an index over the key column, against the literal
// per-row search: FindBy(cell, key) + 1 for every row, over generated data
// full of duplicates, empty keys, case and spacing variants and short lines,
// on one thread and with the answers worked out on several.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "matching/Matching.h"
#include "support/HostFixture.h"

namespace marlwick {
namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    unsigned below(unsigned n) { return static_cast<unsigned>(m_rng() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

    std::string name() {
        static const char* const words[] = {"Mary", "mary", "Smith", "O'Brien", "Tom", "brown", "Brown", "Seán", "-", "Ó", "Ann-Marie", "."};
        std::string n;
        const unsigned count = below(4);
        for (unsigned i = 0; i < count; ++i) n += std::string(i ? (chance(20) ? "  " : " ") : "") + words[below(12)];
        return n;
    }
    std::string number(char prefix, unsigned range) {
        return chance(10) ? std::string() : prefix + std::to_string(below(range));
    }
    // A cell for a key column: usually some employee's value, sometimes
    // changed so that only an exact comparison tells it apart.
    std::string cellFrom(const std::string& value) {
        switch (below(8)) {
            case 0: return "";
            case 1: return value + " ";
            case 2: return " " + value;
            case 3: {
                std::string lower = value;
                for (char& c : lower) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                return lower;
            }
            case 4: return "x" + value;
            default: return value;
        }
    }

private:
    std::mt19937 m_rng;
};

class MatchUpDifferentialTest : public test::HostFixture {
protected:
    // Employees: identifier, name, works and PPS numbers drawn from small
    // ranges, so that every column has duplicates and empty values.
    std::vector<std::vector<std::string>> makeEmployees(Generator& gen) {
        std::vector<std::vector<std::string>> employees;
        std::string list;
        for (int k = 0; k < 400; ++k) {
            std::vector<std::string> e{gen.number('G', 150), gen.name(), gen.number('W', 120), gen.number('P', 120)};
            const unsigned fields = gen.chance(5) ? gen.below(4) : 4;  // short and empty lines too
            e.resize(fields);
            std::string line;
            for (unsigned f = 0; f < fields; ++f) line += (f ? "\t" : "") + e[f];
            list += (k ? "\r\n" : "") + line;
            e.resize(4);
            employees.push_back(e);
        }
        grid.SetEmpList(list);
        return employees;
    }

    // Columns: identifier, name, works number, PPS number, mapped so that the
    // identifier column is the one mapped to nothing ("").
    void loadLines(Generator& gen, const std::vector<std::vector<std::string>>& employees) {
        std::string file;
        for (int r = 0; r < 3000; ++r) {
            std::string line;
            const unsigned fields = gen.chance(5) ? gen.below(4) : 4;
            for (unsigned c = 0; c < fields; ++c) {
                const std::string source = gen.chance(15) ? (c == 1 ? gen.name() : gen.number("GNWP"[c], 200))
                                                          : employees[gen.below(400)][c];
                line += (c ? "\t" : "") + gen.cellFrom(source);
            }
            file += line + "\r\n";
        }
        load(file);
        grid.SetAllFieldMappings("\tEmployee Name\tWorks No\tPPS No");
    }
};

TEST_F(MatchUpDifferentialTest, SameMatchesAsTheLinearSearchForEveryKey) {
    struct Key {
        int32_t matchWith;
        int32_t column;
        EmpArray employeeColumn;
    };
    const Key keys[] = {{eWorksNo, 2, EMPWorks}, {eName, 1, EmpNameKey}, {ePPS, 3, EmpPPS}, {7, 0, EMPGUID}};
    for (unsigned seed : {1u, 2u, 3u}) {
        Generator gen(seed);
        const auto employees = makeEmployees(gen);
        loadLines(gen, employees);
        grid.HasHeaders(seed % 2 == 0);
        for (const Key& key : keys) {
            std::vector<int32_t> expected;
            std::set<int32_t> found;
            int shadowing = 0;  // matches whose key a later employee holds too
            for (int32_t r = 0; r <= grid.Rows(); ++r) {
                expected.push_back(grid.FindBy(grid.GetCellText(r, key.column), key.employeeColumn) + 1);
                found.insert(expected.back());
                const int32_t k = expected.back() - 1;
                if (k < 0) continue;
                const std::string& value = state.m_strEmployees.field(k, key.employeeColumn);
                for (int32_t later = k + 1; later <= state.m_strEmployees.lastIndex(); ++later)
                    if (state.m_strEmployees.field(later, key.employeeColumn) == value) {
                        ++shadowing;
                        break;
                    }
            }
            state.m_iEmpMatch.assign(state.m_iEmpMatch.size(), -5);
            grid.MatchWith(key.matchWith);
            ASSERT_EQ(state.m_iEmpMatch, expected) << "seed " << seed << ", key " << key.matchWith;
            // The same with the rows' answers worked out first on several
            // threads, in stretches of unequal length too (3,000 rows over 7).
            for (const unsigned threads : {1u, 2u, 3u, 7u}) {
                state.m_iEmpMatch.assign(state.m_iEmpMatch.size(), -5);
                matching::MatchUp(state, container, {threads, 0});
                ASSERT_EQ(state.m_iEmpMatch, expected)
                    << "seed " << seed << ", key " << key.matchWith << ", " << threads << " threads";
            }
            // The data must exercise both outcomes and many employees.
            EXPECT_TRUE(found.count(0)) << key.matchWith;
            EXPECT_GT(found.size(), 50u) << key.matchWith;
            EXPECT_GT(shadowing, 0) << key.matchWith;
        }
    }
}

}  // namespace
}  // namespace marlwick
