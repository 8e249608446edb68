#pragma once
// A file read from its start a piece at a time, for the passes that stream
// through it (the scan, the copies), through the one reader of the files a
// person names.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "marlwick/FileReader.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {

// Hands each piece of `file` (at most 1 MiB) to `use`, which returns false
// to stop; false with `error` naming `path` on a read error, or when `use`
// stopped (having set `error` itself).
template <class Use>
bool readChunks(const FileReader& file, const std::string& path, std::string& error, Use&& use) {
    std::vector<char> buffer(std::size_t{1} << 20);
    for (uint64_t offset = 0;;) {
        const std::optional<std::size_t> n = file.readAt(offset, buffer.data(), buffer.size());
        if (!n) {
            error = shownPath(path) + ": " + std::strerror(errno);
            return false;
        }
        if (*n == 0) return true;
        offset += *n;
        if (!use(buffer.data(), *n)) return false;
    }
}

}  // namespace marlwick::importing
