#pragma once
// Windows-1252 text to UTF-8 in the file's own buffer, which grows to the
// decoded size once; the load never holds the file twice.
#include "textengine/ByteBlocks.h"
#include "parallel/LoadThreads.h"
#include "support/ByteBuffer.h"

namespace marlwick {

// Every byte of `raw` read as one Windows-1252 character, given back as
// UTF-8 in the same buffer. A load that runs in pieces decodes in chunks on
// the workers; the bytes are the same on any number of threads and at any
// level.
ByteBuffer decodeWindows1252(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads);

}  // namespace marlwick
