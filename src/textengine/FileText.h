#pragma once
// A file's bytes read on the workers, for the loader.
#include <optional>
#include <string_view>

#include "parallel/LoadThreads.h"
#include "support/ByteBuffer.h"

namespace marlwick {

// A file's bytes and, where they were checked while being read, whether they
// are all valid UTF-8.
struct FileText {
    ByteBuffer bytes;
    std::optional<bool> allUtf8;  // nothing: not checked (the file changed size while read)
};

// The bytes of a regular file, as readWholeFile reads them, but a file of
// LoadThreads::minBytes or more in one piece per worker, each read on a
// worker into its own stretch of the buffer (so that each thread also
// faults in its own fresh pages), and checked for UTF-8 as it arrives.
// Nothing, before anything is allocated, when the bytes do not fit in
// memory (`loadFits`).
std::optional<FileText> readFileOnWorkers(std::string_view path, const LoadThreads& threads);

}  // namespace marlwick
