#pragma once
// File input: a named file read whole into memory, or read piece by piece
// (from several threads at once, if the caller likes).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/ByteBuffer.h"

namespace marlwick {

// An open regular file. Reads at an offset share no position, so any number
// of threads may read pieces of one file at once.
class FileReader {
public:
    // Nothing when the file cannot be opened, or is not a regular file
    // (missing, a directory, a device or pipe, no access, a name holding a
    // NUL character).
    static std::optional<FileReader> open(std::string_view path);

    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    ~FileReader();

    // The size when the file was opened.
    uint64_t size() const { return m_size; }

    // Reads up to `n` bytes at `offset` into `out`: the bytes read, fewer
    // only where the file ends; nothing on a read error.
    std::optional<std::size_t> readAt(uint64_t offset, char* out, std::size_t n) const;

private:
    FileReader(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    int m_fd;
    uint64_t m_size;
};

// The bytes of a regular file, or nothing when it cannot be opened or read.
// The file is closed before the call returns, in every case.
std::optional<ByteBuffer> readWholeFile(std::string_view path);

// The rest of a file whose first `used` bytes are in `buffer` already, read
// to its end (the file may have grown since it was opened); `buffer` grows as
// needed and is cut to the bytes read. False on a read error.
bool readToEnd(const FileReader& file, ByteBuffer& buffer, std::size_t used);

}  // namespace marlwick
