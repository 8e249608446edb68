#pragma once
// What a person's work on the grid amounts to: the counts a window shows
// while it goes on, and a fingerprint of the checks, mappings and matches, so
// a window can tell whether anything changed since the last import.
#include <cstdint>
#include <string>
#include <vector>

#include "marlwick/GridChanges.h"
#include "marlwick/Tabulon.h"

namespace marlwick::host {

struct WorkState {
    int64_t lines = 0;             // data lines (a header line not counted)
    int64_t checked = 0;           // checked lines, a checked header line too
    int64_t matched = 0;           // lines matched to an employee
    int64_t checkedUnmatched = 0;  // checked lines that match no employee
    // The checks, the mappings and each line's employee, hashed.
    uint64_t fingerprint = 0;

    friend bool operator==(const WorkState&, const WorkState&) = default;
};

// One pass over the lines.
WorkState workState(const Tabulon& grid);

// The same counts and fingerprint, kept up to date from the grid's change
// notifications: only what a notification names is read again, so a click
// on a check box costs its line, not a pass over the file. A load, another
// employee list or a set naming all the lines reads every line.
class WorkTracker {
public:
    // Reads every line.
    void reset(const Tabulon& grid);
    void follow(const Tabulon& grid, const GridChanges& changes);
    const WorkState& state() const { return m_state; }

private:
    struct Line {
        uint64_t hash = 0;  // its check and employee, with its index
        bool checked = false;
        bool matched = false;
        bool read = false;
    };
    // Reads the line again, in place of what it was.
    void reread(const Tabulon& grid, int32_t row);
    void count(int32_t row, int64_t sign);
    void readMappings(const Tabulon& grid);

    std::vector<Line> m_lines;
    int32_t m_first = 0;  // the first data line
    uint64_t m_lineHashes = 0;  // every line's hash, combined so one can be taken out again
    uint64_t m_mappingsHash = 0;
    WorkState m_state;
};

// "12 checked, 10 matched, 2 checked with no employee".
std::string workCountsText(const WorkState& state);

// "; 2 columns mapped to Gross" for each field more than one column is
// mapped to (the import writes one of them), in column order; "" when none is.
std::string sameFieldText(const Tabulon& grid);

}  // namespace marlwick::host
