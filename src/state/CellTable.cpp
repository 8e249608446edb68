#include "state/CellTable.h"

#include <algorithm>

namespace marlwick {

CellTable::CellTable(ByteBuffer text, OffsetArray fieldEnds, OffsetArray rowFirstField, std::vector<Stretch> stretches)
    : m_text(std::move(text)), m_fieldEnds(std::move(fieldEnds)), m_rowFirstField(std::move(rowFirstField)),
      m_stretches(std::move(stretches)) {}

int64_t CellTable::storedFields(int64_t row) const {
    if (row < 0 || row >= rowCount()) return 0;
    const auto r = static_cast<std::size_t>(row);
    return static_cast<int64_t>(m_rowFirstField[r + 1] - m_rowFirstField[r]);
}

// Only at a stretch's first field, one per piece of the load: a search of a
// handful of entries.
uint64_t CellTable::stretchBegin(uint64_t field) const {
    const auto at = std::partition_point(m_stretches.begin(), m_stretches.end(),
                                         [&](const Stretch& s) { return s.firstField < field; });
    return at != m_stretches.end() && at->firstField == field ? at->begin : 0;
}

std::string_view CellTable::cell(int64_t row, int64_t col) const {
    if (col < 0 || col >= storedFields(row)) return {};
    const std::size_t field = m_rowFirstField[static_cast<std::size_t>(row)] + static_cast<std::size_t>(col);
    const uint64_t before = field == 0 ? kStretchFollows : m_fieldEnds[field - 1];
    const uint64_t begin = before & kStretchFollows ? stretchBegin(field) : before;
    const uint64_t end = m_fieldEnds[field] & ~kStretchFollows;
    return {m_text.data() + begin, static_cast<std::size_t>(end - begin)};
}

std::size_t CellTable::bytesHeld() const {
    return m_text.size() + m_fieldEnds.size() * sizeof(uint64_t) + m_rowFirstField.size() * sizeof(uint64_t) +
           m_stretches.size() * sizeof(Stretch);
}

}  // namespace marlwick
