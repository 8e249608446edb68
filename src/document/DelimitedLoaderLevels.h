#pragma once
// The loader's stages at a chosen instruction-set level. decodeFileText and
// parseDelimited run the best level the CPU supports; tests run every level
// to prove they all give the same text and cells.
#include "document/ByteBlocks.h"
#include "document/DelimitedLoader.h"
#include "document/TextDecoding.h"

namespace marlwick {

// A level this CPU does not support decodes at the portable level.
DecodedText decodeFileTextAt(blocks::SimdLevel level, ByteBuffer raw);

// Nothing also when the level is not supported here.
std::optional<ParsedDocument> parseDelimitedAt(blocks::SimdLevel level, DecodedText text, ImportFormats eFormat,
                                               const LoadLimits& limits = {}, const MemoryCheck& memory = {});

}  // namespace marlwick
