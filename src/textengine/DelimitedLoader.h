#pragma once
// The delimited-file parser behind OpenFile. It runs the loader's two passes
// over text already in memory: the first counts lines and the largest field
// count, the second stores every field. It gives exactly the cells of the
// line-by-line rules (CsvToTabLine for the comma format, quotes removed,
// split at tabs, spaces trimmed) without making a string per line or cell:
// cleaned field texts are compacted in place into the text's own buffer,
// which then becomes the cell table's storage.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "marlwick/Enums.h"
#include "textengine/CellTable.h"
#include "parallel/LoadThreads.h"
#include "textengine/TextDecoding.h"

namespace marlwick {

struct LoadLimits {
    int64_t maxLines = std::numeric_limits<int32_t>::max();
    int64_t maxFieldsPerLine = std::numeric_limits<int32_t>::max();
};

struct MemoryCheck {
    // Asked once the lines and fields are counted, before any table is made,
    // with the bytes the load will allocate (`loadBytes`); false fails the
    // parse. Empty: every load fits.
    std::function<bool(uint64_t bytes)> fits;
    // Bytes per line that the caller allocates once the parse succeeds,
    // counted in with the tables.
    uint64_t callerBytesPerLine = 0;
    // Run with the line count by a load in pieces, once the load fits, beside
    // the workers' store (empty: nothing): for the caller's own per-line
    // tables, which then need not wait for the load. What it throws, the
    // load throws once its workers are done.
    std::function<void(int64_t lines)> whileStoring;
};

// What a load of `lines` lines holding `fields` fields in all allocates: the
// cell table's end offset per field (with the eight spare entries the store
// writes past the last) and its first-field index per line plus a final one,
// `entryBytes` each (4 where every offset fits in 32 bits, otherwise 8), and
// the caller's bytes per line. The cell texts need nothing more: the file's
// bytes, already in memory, become their storage in place. Saturates rather
// than wrapping.
uint64_t loadBytes(int64_t lines, uint64_t fields, uint64_t callerBytesPerLine, uint64_t entryBytes);

struct ParsedDocument {
    int32_t rows = 0;  // highest row index: lines - 1 (-1 for no line)
    int32_t cols = 0;  // largest field count of any line
    CellTable cells;
};

// Nothing when the line count or a line's field count exceeds the limits, or
// when the load does not fit in memory.
std::optional<ParsedDocument> parseDelimited(DecodedText text, ImportFormats eFormat,
                                             const LoadLimits& limits = {}, const MemoryCheck& memory = {},
                                             const LoadThreads& threads = {});

}  // namespace marlwick
