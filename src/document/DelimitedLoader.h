#pragma once
// The delimited-file parser behind OpenFile. It runs the loader's two passes
// over text already in memory: the first counts lines and the largest field
// count, the second stores every field. It gives exactly the cells of the
// line-by-line rules (CsvToTabLine for the comma format, quotes removed,
// split at tabs, spaces trimmed) without making a string per line or cell:
// cleaned field texts are compacted in place into the text's own buffer,
// which then becomes the cell table's storage.
#include <cstdint>
#include <limits>
#include <optional>

#include "marlwick/Enums.h"
#include "state/CellTable.h"
#include "document/TextDecoding.h"

namespace marlwick {

struct LoadLimits {
    int64_t maxLines = std::numeric_limits<int32_t>::max();
    int64_t maxFieldsPerLine = std::numeric_limits<int32_t>::max();
};

struct ParsedDocument {
    int32_t rows = 0;  // highest row index: lines - 1 (-1 for no line)
    int32_t cols = 0;  // largest field count of any line
    CellTable cells;
};

// Nothing when the line count or a line's field count exceeds the limits.
std::optional<ParsedDocument> parseDelimited(DecodedText text, ImportFormats eFormat,
                                             const LoadLimits& limits = {});

}  // namespace marlwick
