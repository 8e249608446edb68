#pragma once
// The cell texts of a loaded file, kept compactly: the texts lie end to end
// in stretches of one block of bytes, and each stored field is one end
// offset, counted from the start of its stretch. A field's text begins where
// the one before it ends, except the first of a stretch, which begins at the
// stretch's start: a load in pieces leaves each piece's texts where that
// piece compacted them, with the bytes it dropped as a gap behind them. A
// row stores only the fields its line has; every other cell of the row reads
// as empty. Storage is therefore proportional to the fields present, not to
// rows x largest field count, and with offsets counted per stretch an entry
// takes 4 bytes wherever no stretch reaches 4 GiB.
#include <cstdint>
#include <string_view>
#include <vector>

#include "textengine/OffsetArray.h"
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
    // Fields per entry of m_blockStretch: a lookup steps over the stretches
    // that begin inside its block before its field, at most one while every
    // piece holds this many fields or more.
    static constexpr unsigned kBlockShift = 12;
    const Stretch& stretchOf(uint64_t field) const;

    ByteBuffer m_text;
    OffsetArray m_fieldEnds;      // end of each stored field, from its stretch's begin
    OffsetArray m_rowFirstField;  // first field index of each row, plus one final entry
    std::vector<Stretch> m_stretches;  // a few: one per piece of the load
    std::vector<uint32_t> m_blockStretch;  // per block of fields: the stretch of its first
};

}  // namespace marlwick
