#pragma once
// File input: a named file read whole into memory, or read piece by piece
// (from several threads at once, if the caller likes), through the
// FileReader of marlwick/FileReader.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/FileReader.h"
#include "support/ByteBuffer.h"

namespace marlwick {

// The bytes of a regular file, or nothing when it cannot be opened or read.
// The file is closed before the call returns, in every case.
std::optional<ByteBuffer> readWholeFile(std::string_view path);

// The rest of a file whose first `used` bytes are in `buffer` already, read
// to its end (the file may have grown since it was opened); `buffer` grows as
// needed and is cut to the bytes read. False on a read error.
bool readToEnd(const FileReader& file, ByteBuffer& buffer, std::size_t used);

// Where a whole read takes its bytes from: a regular file, standard input,
// or (for tests and fuzzing) bytes in memory.
struct ReadSource {
    std::string name;               // what an error names
    std::optional<uint64_t> size;   // a file's size when opened; nothing for a stream
    // The next bytes into `out`, at most `n`: 0 at the end, nothing on an
    // error (with errno set).
    std::function<std::optional<std::size_t>(char* out, std::size_t n)> read;
    // Whether `bytes` may be allocated (the memory check); empty: always.
    std::function<bool(uint64_t bytes)> fits;
};

// Everything the source holds, or nothing with `error` (one line naming
// it): more than fits in memory (asked before each allocation, and an
// allocation that fails all the same), a read error, or a sized source that
// gives fewer or more bytes than its size (it changed while it was read).
std::optional<std::string> readAll(const ReadSource& source, std::string& error);

}  // namespace marlwick
