#pragma once
// File input: a named file read whole into memory.
#include <optional>
#include <string_view>

#include "support/ByteBuffer.h"

namespace marlwick {

// The bytes of a regular file, or nothing when it cannot be opened or read
// (missing, a directory, a device or pipe, no access, a name holding a NUL
// character). The file is closed before the call returns, in every case.
std::optional<ByteBuffer> readWholeFile(std::string_view path);

}  // namespace marlwick
