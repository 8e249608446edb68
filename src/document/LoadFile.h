#pragma once
// Reading a file into the document: the cells, the line and column counts,
// one cleared match and one unchecked flag per line, and how its bytes were
// read as text.
#include <cstdint>
#include <optional>
#include <string_view>

#include "parallel/LoadThreads.h"
#include "marlwick/Enums.h"
#include "platform/memory/MemoryLimits.h"
#include "textengine/FileText.h"
#include "state/GridState.h"

namespace marlwick::document {

// Everything new is built before anything of the current document is
// touched: a file that cannot be read, whose line or field count does not
// fit the 32-bit counts, or whose tables would need more memory than the
// process can have (`loadFits`), gives false and leaves the document exactly
// as it was. The mappings, the layout and the checks are the caller's next
// steps.
// `threads` sets the workers that read, decode and parse (for tests and
// benchmarks; by default one per hardware thread).
bool loadFile(GridState& g, std::string_view strFilename, ImportFormats eFormat, const LoadThreads& threads = {});

// Whether a load allocating `bytes` fits in what the process can still have,
// by the memory check every reader uses. Its margin covers what OpenFile
// builds after the load (the layout; the column mappings, 4 bytes a column,
// unless one line holds most of the file's fields).
using marlwick::loadFits;

// What loadFile would ask of memory for this file, reckoned as it reckons
// it: the file's bytes in memory, then the tables of its counted lines and
// fields with loadFits's margin; `available` read as loadFile reads it.
// When the file's bytes cannot be read into memory, the need is theirs
// alone. Nothing when the file cannot be opened or its counts exceed the
// 32-bit ones (memory is not why loadFile refuses it then).
struct LoadNeed {
    uint64_t bytes = 0;
    std::optional<uint64_t> available;
};
std::optional<LoadNeed> loadNeed(std::string_view strFilename, ImportFormats eFormat, const LoadThreads& threads = {});

}  // namespace marlwick::document
