#pragma once
// The matching members: the employee list, the key lines are matched by,
// matching every line, the search, and reading a line's employee.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marlwick/Enums.h"
#include "marlwick/Variant.h"
#include "state/GridState.h"

namespace marlwick {

class ControlSurface;

namespace matching {

// Builds the employee table and the employees List2 offers from the
// employee-list string; true when it installed them (List2 then shows them
// anew).
bool SetEmpList(GridState& g, ControlSurface& surface, std::string_view strIn);
GridMatchKey MatchWith(const GridState& g);
// Stores the key (any 32-bit value) and matches every line again.
void MatchWith(GridState& g, ControlSurface& surface, int32_t value, bool keepHandMatches = false);
// How many pieces MatchUp works the rows' answers out in: with at least
// `minRows` rows and more than one worker, in that many on the workers before
// the run; otherwise row by row in the run. The matches are the same either way.
struct MatchThreads {
    static constexpr std::size_t kParallelRows = std::size_t{1} << 14;
    unsigned workers = 0;  // 0: one per hardware thread
    std::size_t minRows = kParallelRows;
};
// A run decides every line it reaches; with `keepHandMatches` it leaves
// the lines matched by hand as they are, and otherwise they are no longer
// hand matches.
void MatchUp(GridState& g, ControlSurface& surface, const MatchThreads& threads = {}, bool keepHandMatches = false);
int32_t FindBy(const GridState& g, ControlSurface& surface, std::string_view strFind, EmpArray iKey);
Variant GetEmployeeDataForLine(const GridState& g, int32_t iLine, EmpArray iKey);

// A field of the employee matched to a line; empty when the line does not
// exist, has no match, or the field cannot be read.
std::string employeeField(const GridState& g, int32_t iLine, EmpArray iKey);
// Every field of that employee, by EmpArray, viewed in the employee table.
std::array<std::string_view, 5> EmployeeForLine(const GridState& g, int32_t iLine);

}  // namespace matching
}  // namespace marlwick
