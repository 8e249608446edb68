#include "platform/file/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/file/HugePages.h"

namespace marlwick {

std::optional<FileReader> FileReader::open(std::string_view path) {
    // A NUL would silently cut the name short and open another file.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string name(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Only regular files: a pipe or device could block or never end.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return FileReader(fd, static_cast<uint64_t>(info.st_size));
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size) {}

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

}  // namespace marlwick
