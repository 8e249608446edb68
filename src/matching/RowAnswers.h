#pragma once
// What every row of a matching run will find, worked out before the run on
// several threads: the employee its key cell finds through the index, and
// for a match by name the number of message passes its key's sort runs and
// a copy of the cell the key was built from. The run itself stays on the
// control's thread and row by row: it runs those passes there, in the same
// number and order as if it built the key itself, and takes the answer only
// while the row's cell and the employee table are still the ones it was
// worked out from (messages may replace either).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matching/EmployeeIndex.h"
#include "textengine/CellTable.h"

namespace marlwick {

class RowAnswers {
public:
    struct Answer {
        int32_t employee;     // -1: none
        uint32_t passes;      // message passes of the key's sort
        std::string_view cell;  // the cell it was worked out from (by name only)
    };

    // Rows 0..lastRow of `cells` whose key cell is in column `keyCol`, matched
    // through `index`; by name key when `byName`. `workers` threads take
    // stretches of kStretchRows rows in turn until none is left, so a thread
    // the system holds back delays the others by one stretch at most.
    // Touches nothing but `cells` and `index`, which must not change
    // meanwhile.
    static RowAnswers work(const CellTable& cells, int64_t lastRow, int64_t keyCol, bool byName,
                           const EmployeeIndex& index, unsigned workers);

    // The records the answers were found in.
    const std::shared_ptr<const EmployeeRecords>& records() const { return m_records; }

    // The answer for row r; nothing when none was worked out (a row or cell
    // outside the table, or a key that could not be built there).
    std::optional<Answer> at(int64_t r) const;

private:
    struct Row {
        uint64_t cellEnd;  // in its stretch's copy of the cells
        int32_t employee;
        uint32_t passes;  // kUnknown: no answer
    };
    static constexpr std::size_t kStretchRows = 4096;
    struct Stretch {
        std::string cells;  // the key cells of its rows, end to end (by name only)
    };
    static constexpr uint32_t kUnknown = UINT32_MAX;

    std::shared_ptr<const EmployeeRecords> m_records;
    std::vector<Row> m_rows;
    std::vector<Stretch> m_stretches;
};

}  // namespace marlwick
