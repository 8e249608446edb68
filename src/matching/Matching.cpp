// Matching lines to employees: MatchWith, MatchUp, FindBy and reading a
// line's employee.
//
// MatchUp answers for every row what FindBy would answer for the row's key
// cell, through an index over the key column built once per run. Matching by
// name lets messages run for every row (the name key's sort), and what runs
// there may load another file, another employee list or other mappings.
// So every row reads the current cell table, matches and employee table:
// rows that no longer exist are skipped, a row whose cell changed while its
// key was built is left as it is, and a replaced employee table is indexed
// anew before the next lookup, just as FindBy would search the new one.
//
// A run over many rows works every row's answer out on several threads
// first (RowAnswers); the run then takes each answer only where it still
// holds, and by name runs the key's message passes all the same.
#include <algorithm>
#include <optional>
#include <string>

#include "matching/Matching.h"

#include "parallel/ParallelWork.h"
#include "mapping/FieldNames.h"
#include "matching/EmployeeIndex.h"
#include "matching/RowAnswers.h"
#include "matching/modSortingFunctions.h"
#include "platform/container/ControlSurface.h"
#include "support/Fault.h"

namespace marlwick::matching {
namespace {

// A key's mapping name, which marks the key column, and the employee-table
// column the cells are compared with.
struct MatchKey {
    std::string_view mappingName;
    int32_t employeeColumn;
};

MatchKey matchKeyFor(GridMatchKey key) {
    switch (key) {
        case eWorksNo: return {kWorksNoField, EMPWorks};
        case eName: return {kEmployeeNameField, EmpNameKey};
        case ePPS: return {kPpsNoField, EmpPPS};
        default: return {"", EMPGUID};
    }
}

// FindBy(cell, column) for the rows of one run, through one index.
class RowMatcher {
public:
    RowMatcher(const GridState& state, int64_t keyCol, int32_t employeeColumn, modSortingFunctions::MessagePass pass)
        : g(state), m_keyCol(keyCol), m_column(employeeColumn), m_pass(std::move(pass)) {}

    // The index the run starts with, over the current table; none when there
    // is no table.
    const EmployeeIndex* index() {
        const auto& records = g.m_strEmployees.records();
        if (!records) return nullptr;
        if (!m_index || m_index->records() != records) m_index.emplace(records, m_column);
        return &*m_index;
    }

    // What find(r) answers, taking the answer worked out beforehand where the
    // row's cell and the employee table are still those it was worked out
    // from. By name, the key's message passes run here all the same.
    int32_t find(int64_t r, const RowAnswers& answers) {
        const std::string_view cell = currentCell(r);
        if (cell.empty() || !g.m_strEmployees.exists()) return -1;
        const auto answer = answers.at(r);
        if (!answer) return find(r);
        const bool sameTable = g.m_strEmployees.records() == answers.records();
        if (m_column != EmpNameKey) return sameTable ? answer->employee : lookup(cell);

        if (cell != answer->cell) return find(r);
        for (uint32_t k = 0; k < answer->passes; ++k) m_pass();
        require(currentCell(r) == answer->cell, "the cell changed while its key was built");
        if (g.m_strEmployees.records() == answers.records()) return answer->employee;
        return lookup(modSortingFunctions::MakeNameKey(answer->cell));
    }

    // The employee for row r; a fault when the row has no key cell (any more).
    int32_t find(int64_t r) {
        const std::string_view cell = currentCell(r);
        if (cell.empty() || !g.m_strEmployees.exists()) return -1;
        if (m_column != EmpNameKey) return lookup(cell);

        const std::string text(cell);
        const std::string key = modSortingFunctions::MakeNameKey(text, m_pass);
        // A file loaded while the key was built has other cells: a key from a
        // cell that is gone must not be written into the new file's row.
        require(currentCell(r) == text, "the cell changed while its key was built");
        return lookup(key);
    }

private:
    std::string_view currentCell(int64_t r) const {
        require(r <= g.m_iRows && m_keyCol < g.m_iCols, "no such cell");
        return g.m_strCells.cell(r, m_keyCol);
    }

    int32_t lookup(std::string_view key) {
        const EmployeeIndex* current = index();
        return current ? current->find(key) : -1;
    }

    const GridState& g;
    int64_t m_keyCol;
    int32_t m_column;
    modSortingFunctions::MessagePass m_pass;
    std::optional<EmployeeIndex> m_index;
};

}  // namespace

GridMatchKey MatchWith(const GridState& g) { return g.m_eMatchWith; }

void MatchWith(GridState& g, ControlSurface& surface, int32_t value, bool keepHandMatches) {
    g.m_eMatchWith = static_cast<GridMatchKey>(value);  // any 32-bit value is kept
    step([&] { surface.PropertyChanged("MatchWith"); });
    step([&] { MatchUp(g, surface, {}, keepHandMatches); });
}

void MatchUp(GridState& g, ControlSurface& surface, const MatchThreads& threads, bool keepHandMatches) {
    if (g.m_eMatchWith == eNoMatch) return;
    const MatchKey key = matchKeyFor(g.m_eMatchWith);
    const std::size_t found = g.m_strMappings.find(key.mappingName);
    if (found == MappingArray::npos) return;
    const auto keyCol = static_cast<int64_t>(found);

    // A key column past the file's last one (a longer mapping array), or no
    // file at all: no row has a key cell, so no match changes.
    if (keyCol < g.m_iCols) step([&] {
        RowMatcher matcher(g, keyCol, key.employeeColumn, [&surface] { surface.DoEvents(); });
        const int64_t lastRow = g.m_iRows;  // the run covers the rows there were when it started
        // Worked out on the workers while the control's thread waits: no
        // message runs before the first row, as none would before the first
        // key's sort.
        std::optional<RowAnswers> answers;
        const unsigned workers = workerCount(threads.workers);
        if (workers > 1 && lastRow + 1 >= static_cast<int64_t>(threads.minRows))
            if (const EmployeeIndex* index = matcher.index())
                answers = RowAnswers::work(g.m_strCells, lastRow, keyCol, key.employeeColumn == EmpNameKey, *index,
                                           workers);
        for (int64_t r = 0; r <= lastRow; ++r) {
            // A file loaded while messages ran may be shorter or narrower.
            if (r > g.m_iRows || keyCol >= g.m_iCols) continue;
            if (keepHandMatches && g.m_handMatches.contains(static_cast<int32_t>(r))) continue;
            g.m_handMatches.set(static_cast<int32_t>(r), false);
            step([&] {
                const int32_t employee = answers ? matcher.find(r, *answers) : matcher.find(r);
                require(static_cast<uint64_t>(r) < g.m_iEmpMatch.size(), "no such row");
                int32_t& match = g.m_iEmpMatch[static_cast<std::size_t>(r)];
                if (match == employee + 1) return;
                match = employee + 1;
                g.m_changes.matches.add(static_cast<int32_t>(r));
                g.m_changes.matchedByRun = true;
            });
        }
    });
    step([&] { surface.Refresh(); });
}

int32_t FindBy(const GridState& g, ControlSurface& surface, std::string_view strFind, EmpArray iKey) {
    if (strFind.empty()) return -1;
    if (!g.m_strEmployees.exists() || iKey < EMPGUID || iKey > EmpNameKey) return -1;
    // No emptiness check after this: a text without letters or digits has an
    // empty name key, which finds an employee whose stored key is empty.
    std::string nameKey;
    if (iKey == EmpNameKey) {
        nameKey = modSortingFunctions::MakeNameKey(strFind, [&surface] { surface.DoEvents(); });
        strFind = nameKey;
    }
    int32_t result = -1;
    step([&] {
        // The table as it is now: the message pass may have replaced it.
        const int32_t last = g.m_strEmployees.lastIndex();
        for (int32_t k = 0; k <= last; ++k) {
            if (g.m_strEmployees.fieldView(k, iKey) == strFind) {
                result = k;
                return;
            }
        }
    });
    return result;
}

std::string employeeField(const GridState& g, int32_t iLine, EmpArray iKey) {
    // No file, a line outside it, a field outside a record and a match past
    // the employees (a new list keeps the old matches) are nobody: the
    // employee column asks so of every row it shows, before a load too.
    if (iLine < 0 || static_cast<std::size_t>(iLine) >= g.m_iEmpMatch.size()) return {};
    if (iKey < EMPGUID || iKey > EmpNameKey) return {};
    const int32_t match = g.m_iEmpMatch[static_cast<std::size_t>(iLine)];
    if (match <= 0 || match - 1 > g.m_strEmployees.lastIndex()) return {};
    std::string result;
    step([&] { result = g.m_strEmployees.field(match - 1, iKey); });
    return result;
}

std::array<std::string_view, 5> EmployeeForLine(const GridState& g, int32_t iLine) {
    std::array<std::string_view, 5> fields{};
    if (iLine < 0 || static_cast<std::size_t>(iLine) >= g.m_iEmpMatch.size()) return fields;
    const int32_t match = g.m_iEmpMatch[static_cast<std::size_t>(iLine)];
    if (match <= 0 || match - 1 > g.m_strEmployees.lastIndex()) return fields;
    for (std::size_t f = 0; f < fields.size(); ++f)
        fields[f] = g.m_strEmployees.fieldView(match - 1, static_cast<int32_t>(f));
    return fields;
}

Variant GetEmployeeDataForLine(const GridState& g, int32_t iLine, EmpArray iKey) {
    return Variant(employeeField(g, iLine, iKey));
}

}  // namespace marlwick::matching
