#pragma once
// The delimited-file parser at a chosen instruction-set level. parseDelimited
// runs the best level the CPU supports; tests run every level to prove they
// all give the same cells.
#include "document/ByteBlocks.h"
#include "document/DelimitedLoader.h"

namespace marlwick {

// Nothing also when the level is not supported here.
std::optional<ParsedDocument> parseDelimitedAt(blocks::SimdLevel level, DecodedText text, ImportFormats eFormat,
                                               const LoadLimits& limits = {});

}  // namespace marlwick
