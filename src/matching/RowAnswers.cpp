#include "matching/RowAnswers.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "parallel/ParallelWork.h"
#include "matching/modSortingFunctions.h"

namespace marlwick {

RowAnswers RowAnswers::work(const CellTable& cells, int64_t lastRow, int64_t keyCol, bool byName,
                            const EmployeeIndex& index, unsigned workers) {
    RowAnswers answers;
    answers.m_records = index.records();
    const auto rows = static_cast<std::size_t>(std::max<int64_t>(lastRow + 1, 0));
    // Rounded up: 5000 rows make 2 stretches, the second with 904 rows.
    const std::size_t stretches = (rows + kStretchRows - 1) / kStretchRows;
    // Both vectors get their full size before the threads start, since growing them later would
    // move elements in use.
    answers.m_rows.resize(rows);
    answers.m_stretches.resize(stretches);
    std::atomic<std::size_t> next{0};
    runPieces(std::min<std::size_t>(workers, stretches), [&](std::size_t) {
        modSortingFunctions::NameKeyBuilder keys;
        for (std::size_t s = next++; s < stretches; s = next++) {
            Stretch& stretch = answers.m_stretches[s];
            const std::size_t end = std::min(rows, (s + 1) * kStretchRows);
            for (std::size_t r = s * kStretchRows; r < end; ++r) {
                Row& row = answers.m_rows[r];
                // Set before anything can throw: a row left without an answer still ends where the
                // next row's cell begins.
                row = {stretch.cells.size(), -1, kUnknown};
                try {
                    const std::string_view cell = cells.cell(static_cast<int64_t>(r), keyCol);
                    if (!byName) {
                        row = {0, cell.empty() ? -1 : index.find(cell), 0};
                        continue;
                    }
                    uint64_t passes = 0;
                    const std::string_view key = keys.make(cell, [&passes] { ++passes; });
                    // A count this high would read as kUnknown or not fit the field.
                    if (passes >= kUnknown) continue;
                    stretch.cells += cell;
                    row = {stretch.cells.size(), index.find(key), static_cast<uint32_t>(passes)};
                } catch (const std::exception&) {
                    // No answer: the run builds this key itself, and meets the
                    // same failure there.
                }
            }
        }
    });
    return answers;
}

std::optional<RowAnswers::Answer> RowAnswers::at(int64_t r) const {
    if (r < 0 || static_cast<uint64_t>(r) >= m_rows.size()) return std::nullopt;
    const auto row = static_cast<std::size_t>(r);
    const Row& answer = m_rows[row];
    if (answer.passes == kUnknown) return std::nullopt;
    const Stretch& stretch = m_stretches[row / kStretchRows];
    // Row 4096 opens stretch 1 and begins at 0; row 4097 begins at row 4096's end.
    const uint64_t begin = row % kStretchRows == 0 ? 0 : m_rows[row - 1].cellEnd;
    const std::string_view cell =
        std::string_view(stretch.cells).substr(begin, static_cast<std::size_t>(answer.cellEnd - begin));
    return Answer{answer.employee, answer.passes, cell};
}

}  // namespace marlwick
