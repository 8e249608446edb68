#pragma once
// What a person's work on the grid amounts to: the counts a window shows
// while it goes on, and a fingerprint of the checks, mappings and matches, so
// a window can tell whether anything changed since the last import.
#include <cstdint>
#include <string>

#include "marlwick/Tabulon.h"

namespace marlwick::host {

struct WorkState {
    int64_t lines = 0;             // data lines (a header line not counted)
    int64_t checked = 0;           // checked lines, a checked header line too
    int64_t matched = 0;           // lines matched to an employee
    int64_t checkedUnmatched = 0;  // checked lines that match no employee
    // The checks, the mappings and each line's employee, hashed.
    uint64_t fingerprint = 0;
};

// One pass over the lines.
WorkState workState(const Tabulon& grid);

// "12 checked, 10 matched, 2 checked with no employee".
std::string workCountsText(const WorkState& state);

}  // namespace marlwick::host
