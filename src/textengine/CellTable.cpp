#include "textengine/CellTable.h"

#include <algorithm>

namespace marlwick {

CellTable::CellTable(ByteBuffer text, OffsetArray fieldEnds, OffsetArray rowFirstField, std::vector<Stretch> stretches)
    : m_text(std::move(text)), m_fieldEnds(std::move(fieldEnds)), m_rowFirstField(std::move(rowFirstField)),
      m_stretches(std::move(stretches)) {
    if (m_stretches.empty()) m_stretches.push_back({0, 0});
    const uint64_t blocks = (m_fieldEnds.size() >> kBlockShift) + 1;
    m_blockStretch.resize(static_cast<std::size_t>(blocks));
    uint32_t s = 0;
    for (uint64_t b = 0; b < blocks; ++b) {
        while (s + 1 < m_stretches.size() && m_stretches[s + 1].firstField <= b << kBlockShift) ++s;
        m_blockStretch[static_cast<std::size_t>(b)] = s;
    }
}

int64_t CellTable::storedFields(int64_t row) const {
    if (row < 0 || row >= rowCount()) return 0;
    const auto r = static_cast<std::size_t>(row);
    return static_cast<int64_t>(m_rowFirstField[r + 1] - m_rowFirstField[r]);
}

const CellTable::Stretch& CellTable::stretchOf(uint64_t field) const {
    std::size_t s = m_blockStretch[static_cast<std::size_t>(field >> kBlockShift)];
    while (s + 1 < m_stretches.size() && m_stretches[s + 1].firstField <= field) ++s;
    return m_stretches[s];
}

std::string_view CellTable::cell(int64_t row, int64_t col) const {
    if (col < 0 || col >= storedFields(row)) return {};
    const std::size_t field = m_rowFirstField[static_cast<std::size_t>(row)] + static_cast<std::size_t>(col);
    const Stretch& stretch = stretchOf(field);
    const uint64_t begin = field == stretch.firstField ? 0 : m_fieldEnds[field - 1];
    const uint64_t end = m_fieldEnds[field];
    return {m_text.data() + stretch.begin + begin, static_cast<std::size_t>(end - begin)};
}

std::size_t CellTable::bytesHeld() const {
    return m_text.size() + m_fieldEnds.size() * m_fieldEnds.entryBytes() +
           m_rowFirstField.size() * m_rowFirstField.entryBytes() + m_stretches.size() * sizeof(Stretch) +
           m_blockStretch.size() * sizeof(uint32_t);
}

}  // namespace marlwick
