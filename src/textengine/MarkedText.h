#pragma once
// A file that begins with the UTF-8 mark but holds broken sequences, decoded
// to UTF-8 in the file's own buffer, which grows to the decoded size once;
// the load never holds the file twice.
#include "textengine/ByteBlocks.h"
#include "parallel/LoadThreads.h"
#include "textengine/TextDecoding.h"
#include "support/ByteBuffer.h"

namespace marlwick {

// `raw` begins with the mark, which is dropped; each byte that starts no
// valid sequence becomes U+FFFD, valid sequences stay as they are.
DecodedText decodeMarked(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads);

}  // namespace marlwick
