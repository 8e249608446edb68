#pragma once
// The loader's stages at a chosen instruction-set level. decodeFileText and
// parseDelimited run the best level the CPU supports; tests run every level
// to prove they all give the same text and cells.
#include <cstddef>
#include <vector>

#include "textengine/ByteBlocks.h"
#include "textengine/DelimitedLoader.h"
#include "textengine/TextDecoding.h"

namespace marlwick {

// The cell table's entries: 4 bytes where they fit (what a load makes), or 8
// whatever the file, for tests of the layout the largest files get.
enum class TableWidth { Fitting, Wide };

// A level this CPU does not support decodes at the portable level.
DecodedText decodeFileTextAt(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads = {},
                             std::optional<bool> allValid = {});

// Nothing also when the level is not supported here.
std::optional<ParsedDocument> parseDelimitedAt(blocks::SimdLevel level, DecodedText text, ImportFormats eFormat,
                                               const LoadLimits& limits = {}, const MemoryCheck& memory = {},
                                               const LoadThreads& threads = {},
                                               TableWidth width = TableWidth::Fitting);

// Where the parallel load cuts a text of `n` bytes: each cut (in ascending
// order) moved to the first line start at or after it and past the start
// before it; a line starts after a CR that no LF follows and after a CR LF,
// so a piece never begins between the two. Cuts that reach the end are
// dropped. The first start is always 0; piece i runs up to start i + 1, the
// last one to the end.
std::vector<std::size_t> pieceStarts(const unsigned char* text, std::size_t n, const std::vector<std::size_t>& cuts);

// The parallel load with the pieces `pieceStarts` makes of these cuts, one
// thread each, whatever the text's size; for tests of the cuts and the join.
std::optional<ParsedDocument> parseDelimitedInPiecesAt(blocks::SimdLevel level, DecodedText text,
                                                       ImportFormats eFormat, const LoadLimits& limits,
                                                       const MemoryCheck& memory,
                                                       const std::vector<std::size_t>& cuts,
                                                       TableWidth width = TableWidth::Fitting);

}  // namespace marlwick
