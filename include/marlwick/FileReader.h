#pragma once
// Reading the files a person names. Only a regular file is read: a FIFO, a
// device (/dev/zero never ends), a socket or a folder is refused when it is
// opened, before a byte is read, so no read can block or go on for ever.
// A file read whole is read only when it fits in what the process can
// still have (the check the control's loader makes), and a file that
// changed while it was read is an error, never a part of it taken for the
// whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marlwick {

// An open regular file. Reads at an offset share no position, so any number
// of threads may read pieces of one file at once.
class FileReader {
public:
    // Nothing when the file cannot be opened, or is not a regular file
    // (missing, a directory, a device or pipe, no access, a name holding a
    // NUL character). Opening never waits for a FIFO's writer.
    static std::optional<FileReader> open(std::string_view path);
    // The same, with `error` saying why in one line naming the file:
    // "PATH: is a directory", "PATH: not a regular file" (a FIFO, a device,
    // a socket), or the system's reason ("PATH: No such file or directory").
    static std::optional<FileReader> open(std::string_view path, std::string& error);

    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    ~FileReader();

    // The size when the file was opened.
    uint64_t size() const { return m_size; }

    // Reads up to `n` bytes at `offset` into `out`: the bytes read, fewer
    // only where the file ends; nothing on a read error (errno says which).
    std::optional<std::size_t> readAt(uint64_t offset, char* out, std::size_t n) const;

    // Whether the file's size or modification time is no longer what it was
    // when it was opened (a file written while it was read).
    bool changedSinceOpened() const;

private:
    FileReader(int fd, uint64_t size, int64_t modified) : m_fd(fd), m_size(size), m_modified(modified) {}
    int m_fd;
    uint64_t m_size;
    int64_t m_modified;  // nanoseconds
};

// The whole of a regular file, or nothing with `error` (one line naming the
// file) when it cannot be opened, is not a regular file, would not fit in
// memory, cannot be read, or changed while it was read.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// Standard input read to its end, bounded by memory the same way; `error`
// names it "stdin".
std::optional<std::string> readStandardInput(std::string& error);

}  // namespace marlwick
