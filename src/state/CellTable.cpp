/*
 * Finds a cell's text through two levels of offsets: the row's first field index plus the column
 * selects a field end, and the text starts where the field before it ended.
 */
#include "state/CellTable.h"

namespace marlwick {

CellTable::CellTable(ByteBuffer text, OffsetArray fieldEnds, OffsetArray rowFirstField)
    : m_text(std::move(text)), m_fieldEnds(std::move(fieldEnds)), m_rowFirstField(std::move(rowFirstField)) {}

int64_t CellTable::storedFields(int64_t row) const {
    if (row < 0 || row >= rowCount()) return 0;
    const auto r = static_cast<std::size_t>(row);
    return static_cast<int64_t>(m_rowFirstField[r + 1] - m_rowFirstField[r]);
}

std::string_view CellTable::cell(int64_t row, int64_t col) const {
    // Also rejects rows outside the table, which store 0 fields.
    if (col < 0 || col >= storedFields(row)) return {};
    const std::size_t field = m_rowFirstField[static_cast<std::size_t>(row)] + static_cast<std::size_t>(col);
    // With ends 3, 3, 8, field 1 is empty and field 2 is bytes 3 to 7.
    const uint64_t begin = field == 0 ? 0 : m_fieldEnds[field - 1];
    const uint64_t end = m_fieldEnds[field];
    return {m_text.data() + begin, static_cast<std::size_t>(end - begin)};
}

std::size_t CellTable::bytesHeld() const {
    return m_text.size() + m_fieldEnds.size() * sizeof(uint64_t) + m_rowFirstField.size() * sizeof(uint64_t);
}

}  // namespace marlwick
