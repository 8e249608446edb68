#pragma once
// The cell texts of a loaded file, kept compactly: the texts lie end to end
// in stretches of one block of bytes, and each stored field is one end
// offset. A field's text begins where the one before it ends, except where a
// new stretch begins: a load in pieces leaves each piece's texts where that
// piece compacted them, with the bytes it dropped as a gap behind them, and
// the field that begins a piece says so in the end offset before it. A row
// stores only the fields its line has; every other cell of the row reads as
// empty. Storage is therefore proportional to the fields present, not to
// rows x largest field count.
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/OffsetArray.h"
#include "support/ByteBuffer.h"

namespace marlwick {

class CellTable {
public:
    // Where a stretch of texts begins: its first field, and that field's
    // first byte in the block.
    struct Stretch {
        uint64_t firstField;
        uint64_t begin;
    };
    // Set in the end offset of the field before a stretch other than the
    // first; the offset itself is the rest of the bits.
    static constexpr uint64_t kStretchFollows = uint64_t{1} << 63;

    CellTable() = default;
    // `stretches` ascend by first field, the first one at field 0; none:
    // one stretch from the block's start.
    CellTable(ByteBuffer text, OffsetArray fieldEnds, OffsetArray rowFirstField, std::vector<Stretch> stretches = {});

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
    uint64_t stretchBegin(uint64_t field) const;

    ByteBuffer m_text;
    OffsetArray m_fieldEnds;      // end offset in m_text of each stored field, kStretchFollows marking some
    OffsetArray m_rowFirstField;  // first field index of each row, plus one final entry
    std::vector<Stretch> m_stretches;  // a few: one per piece of the load
};

}  // namespace marlwick
