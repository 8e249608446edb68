// The one pass over a file: its line ends, NUL bytes, size and head, and the
// CR LF copy made on the way.
#include "marlwick/LineEnds.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "import/FileChunks.h"
#include "import/Utf16Text.h"
#include "marlwick/ImportFiles.h"

namespace marlwick::importing {
namespace {

constexpr std::size_t kHead = 64 * 1024;  // what the format is told from

}  // namespace

std::optional<FileScan> scanFile(const std::string& path, std::string& error, CrLfCopy* copy, bool keepLf) {
    const std::optional<FileReader> file = FileReader::open(path, error);
    if (!file) return std::nullopt;
    FileScan scan;
    bool copying = copy != nullptr && !keepLf;
    if (copying && !copy->open(path, error)) return std::nullopt;
    // The flags and the head are of the text: the bytes, or what UTF-16
    // bytes hold, decoded as they come.
    auto scanText = [&scan](const char* text, std::size_t size) {
        if (scan.head.size() < kHead) scan.head.append(text, std::min(size, kHead - scan.head.size()));
        if (!scan.carriageReturn && std::memchr(text, '\r', size)) scan.carriageReturn = true;
        if (!scan.lineFeed && std::memchr(text, '\n', size)) scan.lineFeed = true;
        if (!scan.nulByte && std::memchr(text, '\0', size)) scan.nulByte = true;
    };
    std::optional<Utf16Decoder> utf16;
    std::string decoded;
    const bool read = readChunks(*file, path, error, [&](const char* data, std::size_t n) {
        if (scan.size == 0 && (scan.utf16 = utf16Order(std::string_view(data, n)))) {
            utf16.emplace(*scan.utf16);
            if (copying) copy->discard();
            copying = false;  // made from the text once it is known whole
        }
        scan.size += n;
        if (utf16) {
            decoded.clear();
            utf16->decode(std::string_view(data, n), decoded);
            scanText(decoded.data(), decoded.size());
            return true;
        }
        scanText(data, n);
        // A carriage return or a NUL byte anywhere means no copy is wanted.
        if (copying && (scan.carriageReturn || scan.nulByte)) {
            copy->discard();
            copying = false;
        }
        return !copying || copy->append(data, n, error);
    });
    if (!read) return std::nullopt;
    if (utf16) {
        decoded.clear();
        utf16->finish(decoded);
        scanText(decoded.data(), decoded.size());
        if (copy && !copy->writeUtf16(path, *scan.utf16, !keepLf && scan.lfLineEnds(), error)) return std::nullopt;
    }
    if (copying && !scan.lfLineEnds()) copy->discard();
    return scan;
}

}  // namespace marlwick::importing
