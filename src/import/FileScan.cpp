// The one pass over a file: its line ends, NUL bytes, size and head, and the
// CR LF copy made on the way.
#include "marlwick/LineEnds.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "import/ReadFile.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace {

constexpr std::size_t kHead = 64 * 1024;  // what the format is told from

}  // namespace

std::optional<FileScan> scanFile(const std::string& path, std::string& error, CrLfCopy* copy) {
    ReadFile file = openForReading(path, error);
    if (!file) return std::nullopt;
    if (copy && !copy->open(path, error)) return std::nullopt;
    FileScan scan;
    std::vector<char> buffer(kReadChunk);
    std::size_t n = 0;
    bool copying = copy != nullptr;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        if (scan.head.size() < kHead) scan.head.append(buffer.data(), std::min(n, kHead - scan.head.size()));
        scan.size += n;
        if (!scan.carriageReturn && std::memchr(buffer.data(), '\r', n)) scan.carriageReturn = true;
        if (!scan.lineFeed && std::memchr(buffer.data(), '\n', n)) scan.lineFeed = true;
        if (!scan.nulByte && std::memchr(buffer.data(), '\0', n)) scan.nulByte = true;
        // A carriage return or a NUL byte anywhere means no copy is wanted.
        if (copying && (scan.carriageReturn || scan.nulByte)) {
            copy->discard();
            copying = false;
        }
        if (copying && !copy->append(buffer.data(), n, error)) return std::nullopt;
    }
    if (std::ferror(file.get())) {
        error = shownPath(path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (copying && !scan.lfLineEnds()) copy->discard();
    return scan;
}

}  // namespace marlwick::importing
