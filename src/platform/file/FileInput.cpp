#include "platform/file/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "marlwick/PathText.h"
#include "platform/file/HugePages.h"
#include "platform/memory/MemoryLimits.h"

namespace marlwick {
namespace {

int64_t modifiedNanoseconds(const struct stat& info) {
    return int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
}

// Why a file that is there cannot be read as a file; empty for a regular file.
std::string notAFile(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    return S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
}

std::string megabytes(uint64_t bytes) {
    return std::to_string((bytes + (uint64_t{1} << 20) - 1) >> 20) + " MB";
}

bool memoryFits(uint64_t bytes) { return loadFits(bytes, availableMemory()); }

}  // namespace

std::optional<FileReader> FileReader::open(std::string_view path) {
    std::string ignored;
    return open(path, ignored);
}

std::optional<FileReader> FileReader::open(std::string_view path, std::string& error) {
    // A NUL would silently cut the name short and open another file.
    if (path.find('\0') != std::string_view::npos) {
        error = shownPath(path) + ": the name holds a NUL character";
        return std::nullopt;
    }
    const std::string name(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer, maybe for ever.
    const int fd = name.empty() ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (fd < 0) {
        const int why = name.empty() ? ENOENT : errno;
        // A socket cannot be opened at all; say what it is rather than why.
        const std::string what = ::stat(name.c_str(), &info) == 0 ? notAFile(info) : std::string();
        error = shownPath(name) + ": " + (what.empty() ? std::strerror(why) : what);
        return std::nullopt;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = shownPath(name) + ": " + notAFile(info);
        ::close(fd);
        return std::nullopt;
    }
    return FileReader(fd, static_cast<uint64_t>(info.st_size), modifiedNanoseconds(info));
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_modified(other.m_modified) {}

FileReader::~FileReader() {
    if (m_fd >= 0) ::close(m_fd);
}

std::optional<std::size_t> FileReader::readAt(uint64_t offset, char* out, std::size_t n) const {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(m_fd, out + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool FileReader::changedSinceOpened() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) return true;
    return static_cast<uint64_t>(info.st_size) != m_size || modifiedNanoseconds(info) != m_modified;
}

bool readToEnd(const FileReader& file, ByteBuffer& buffer, std::size_t used) {
    std::size_t capacity = buffer.size();
    for (;;) {
        if (used == capacity) {  // the file grew while being read
            capacity = capacity * 2 + 1;
            buffer.resize(capacity);
        }
        const auto got = file.readAt(used, buffer.data() + used, capacity - used);
        if (!got) return false;
        if (*got == 0) break;
        used += *got;
    }
    buffer.resize(used);
    return true;
}

std::optional<ByteBuffer> readWholeFile(std::string_view path) {
    auto file = FileReader::open(path);
    if (!file) return std::nullopt;
    try {
        // At least one byte more than the size, so that the end shows
        // without a second allocation.
        const std::size_t capacity = hugePageFriendlySize(static_cast<std::size_t>(file->size()) + 1);
        ByteBuffer buffer(capacity);
        adviseHugePages(buffer.data(), capacity);
        if (!readToEnd(*file, buffer, 0)) return std::nullopt;
        return buffer;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> readAll(const ReadSource& source, std::string& error) {
    constexpr std::size_t kFirstStreamBytes = 64 * 1024;
    std::string text;
    std::size_t used = 0;
    // Its size is named when it is known and what does not fit.
    const auto tooLarge = [&](bool whole) {
        error = source.name + ": not enough memory to read it" +
                (whole && source.size ? " (" + megabytes(*source.size) + ")" : std::string());
        return std::nullopt;
    };
    // The buffer at `capacity`, asked of the memory check first: while a
    // string grows, its old bytes and its new ones are both held.
    const auto grow = [&](uint64_t capacity) {
        if (capacity > text.max_size() || (source.fits && !source.fits(used + capacity))) return false;
        try {
            text.resize(static_cast<std::size_t>(capacity));
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        return true;
    };
    // One byte more than a file's size, so that its end shows without a
    // second allocation.
    if (!grow(source.size ? *source.size + 1 : kFirstStreamBytes)) return tooLarge(true);
    for (;;) {
        if (used == text.size() && !grow(uint64_t{text.size()} * 2)) return tooLarge(false);
        const std::optional<std::size_t> got = source.read(text.data() + used, text.size() - used);
        if (!got) {
            error = source.name + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (*got == 0) break;
        used += *got;
    }
    if (source.size && used < *source.size) {
        error = source.name + ": changed while it was read (" + std::to_string(used) + " of its " +
                std::to_string(*source.size) + " bytes read)";
        return std::nullopt;
    }
    text.resize(used);
    return text;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    const std::optional<FileReader> file = FileReader::open(path, error);
    if (!file) return std::nullopt;
    uint64_t offset = 0;
    ReadSource source{shownPath(path), file->size(),
                      [&](char* out, std::size_t n) {
                          const std::optional<std::size_t> got = file->readAt(offset, out, n);
                          if (got) offset += *got;
                          return got;
                      },
                      memoryFits};
    std::optional<std::string> text = readAll(source, error);
    if (text && file->changedSinceOpened()) {
        error = source.name + ": changed while it was read";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readStandardInput(std::string& error) {
    ReadSource source{"stdin", std::nullopt,
                      [](char* out, std::size_t n) -> std::optional<std::size_t> {
                          for (;;) {
                              const ssize_t got = ::read(STDIN_FILENO, out, n);
                              if (got >= 0) return static_cast<std::size_t>(got);
                              if (errno != EINTR) return std::nullopt;
                          }
                      },
                      memoryFits};
    return readAll(source, error);
}

}  // namespace marlwick
