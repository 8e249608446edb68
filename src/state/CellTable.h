#pragma once
// The cell texts of a loaded file, kept compactly: all texts lie end to end in
// one block of bytes, and each stored field is one end offset. A row stores
// only the fields its line has; every other cell of the row reads as empty.
// Storage is therefore proportional to the fields present, not to
// rows x largest field count.
#include <cstdint>
#include <string_view>

#include "state/OffsetArray.h"
#include "support/ByteBuffer.h"

namespace marlwick {

class CellTable {
public:
    CellTable() = default;
    CellTable(ByteBuffer text, OffsetArray fieldEnds, OffsetArray rowFirstField);

    // False before any load: there is no storage, and every read fails.
    bool exists() const { return !m_rowFirstField.empty(); }
    int64_t rowCount() const { return exists() ? static_cast<int64_t>(m_rowFirstField.size()) - 1 : 0; }

    // Fields stored for a row; 0 for a row outside the table.
    int64_t storedFields(int64_t row) const;

    // The text of (row, col); empty when the row stores no such field or the
    // cell lies outside the table.
    std::string_view cell(int64_t row, int64_t col) const;

    // Bytes held, for memory accounting in benchmarks.
    std::size_t bytesHeld() const;

private:
    ByteBuffer m_text;
    OffsetArray m_fieldEnds;      // end offset in m_text of each stored field
    OffsetArray m_rowFirstField;  // first field index of each row, plus one final entry
};

}  // namespace marlwick
