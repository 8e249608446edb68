#include "platform/file/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file/HugePages.h"

namespace marlwick {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::optional<ByteBuffer> readWholeFile(std::string_view path) {
    // A NUL would silently cut the name short and open another file.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string name(path);

    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;

    struct stat info {};
    // Only regular files: a pipe or device could block or never end.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    try {
        std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
        ByteBuffer buffer(capacity);
        adviseHugePages(buffer.data(), capacity);
        std::size_t used = 0;
        for (;;) {
            if (used == capacity) {  // the file grew while being read
                capacity *= 2;
                buffer.resize(capacity);
            }
            const ssize_t got = ::read(fd.get(), buffer.data() + used, capacity - used);
            if (got < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (got == 0) break;
            used += static_cast<std::size_t>(got);
        }
        buffer.resize(used);
        return buffer;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace marlwick
