#include "import/TemporaryDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kMark = ".tmp.";
constexpr std::size_t kRandomLetters = 6;  // as mkstemp makes them

// A lock on the file's first byte, held by the open file rather than the
// process: the kernel drops it when its holder dies, and SQLite never locks
// that byte, so it stands apart from the database's own locks.
bool lockFirstByte(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool namesFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && sameFile(named, opened);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Linux's rename that leaves a file that is there; where the file system
// has no such rename, a hard link, which never replaces either, and the
// temporary name removed.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() <= kMark.size() + kRandomLetters) return false;
    const std::string_view letters = name.substr(name.size() - kRandomLetters);
    return name.substr(name.size() - kRandomLetters - kMark.size(), kMark.size()) == kMark &&
           std::all_of(letters.begin(), letters.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

bool holdsDatabase(int fd) {
    static constexpr char kHeader[] = "SQLite format 3";  // and its NUL: the first 16 bytes of every database
    char head[sizeof kHeader] = {};
    return ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

// Removed while its lock is held, so an import that made the file just now
// (its lock refused) makes another, and the name checked again under the
// lock, so only the file looked at goes.
void removeIfStale(const fs::path& path, bool ownName) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    const bool stale = ::fstat(fd, &opened) == 0 && sameFile(opened, named) && lockFirstByte(fd, F_RDLCK) &&
                       (holdsDatabase(fd) || (ownName && opened.st_size == 0)) && namesFile(path, fd);
    if (stale) ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

TemporaryDatabase::~TemporaryDatabase() {
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::unlink((m_path + "-journal").c_str());
    release();
}

void TemporaryDatabase::release() {
    ::close(m_fd);
    m_fd = -1;
}

bool TemporaryDatabase::create(const std::string& output, std::string& error) {
    m_output = output;
    // The name is there before the lock is: a sweep may have the file
    // meanwhile (the lock refused) or have removed it (the name no longer
    // this file's), and then the import makes another.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = output + std::string(kMark) + std::string(kRandomLetters, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // 0600 until it is complete
        if (fd < 0) {
            error = shownPath(output) + ": " + std::strerror(errno);
            return false;
        }
        // A file system without these locks cannot give a sweep one either.
        const bool locked = lockFirstByte(fd, F_WRLCK) || (errno != EAGAIN && errno != EACCES);
        if (locked && namesFile(name, fd)) {
            m_fd = fd;
            m_path = std::move(name);
            return true;
        }
        ::close(fd);
    }
    error = shownPath(output) + ": no temporary name beside it stayed the import's";
    return false;
}

void TemporaryDatabase::startWriteBack() const {
    if (m_fd >= 0) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

TemporaryDatabase::Claim TemporaryDatabase::claim(std::string& error) {
    auto failed = [&] {
        error = shownPath(m_output) + ": " + std::strerror(errno);
        return Claim::Failed;
    };
    // On the disk whole before it has the output's name, and the name on
    // the disk too; a file system that cannot flush a folder (EINVAL) makes
    // its names as lasting as it makes them.
    if (::fsync(m_fd) != 0 || ::fchmod(m_fd, 0666 & ~currentUmask()) != 0) return failed();
    if (!moveWithoutReplacing(m_path, m_output)) return errno == EEXIST ? Claim::Taken : failed();
    m_path = m_output;
    release();  // the output's now: nothing to remove
    fs::path folder = fs::path(m_output).parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dir >= 0 && (::fsync(dir) == 0 || errno == EINVAL);
    const int why = errno;
    if (dir >= 0) ::close(dir);
    errno = why;
    return flushed ? Claim::Done : failed();
}

void removeStaleTemporaries(const std::string& output) {
    const fs::path out(output);
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    const std::string own = out.filename().string() + std::string(kMark);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryName(name))
            removeIfStale(it->path(), name.size() == own.size() + kRandomLetters && name.starts_with(own));
    }
}

}  // namespace marlwick::importing
