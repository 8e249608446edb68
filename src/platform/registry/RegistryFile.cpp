#include "platform/registry/RegistryFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "platform/file/AtomicFile.h"

namespace marlwick {
namespace {

constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Callers pass errno straight after the failing call, or a saved copy, since later calls may
// overwrite it.
int32_t statusOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS: return kRegistryAccessDenied;
        default: return kRegistryFailed;
    }
}

// System calls stop at a NUL, so a path holding one would name a different file from the one
// given.
bool isValidPath(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }

// `/a/registry` gives `/a`, `/registry` gives `/`, and a bare `registry` gives `.`, the working
// folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes each missing folder on the way to the file, private to the user, as
// the folder of a per-user file should be.
int32_t makeFolders(const std::string& folder) {
    // Starting at 1 skips a leading slash. For `/a/b` the prefixes tried are `/a` at 2 and `/a/b`
    // at 4, so each parent exists before its child is made.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string prefix = folder.substr(0, at);
        if (::mkdir(prefix.c_str(), kNewFolderMode) == 0 || errno == EEXIST) continue;
        // Saved because the stat below may overwrite errno, and mkdir's error is the one to
        // report. An existing folder can fail with something other than EEXIST, for instance on a
        // read-only file system, and is accepted here.
        const int error = errno;
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        return statusOf(error);
    }
    return kRegistryOk;
}

// A missing file keeps these defaults: status ok, no bytes, and the mode a new file is to get.
// Only `exists` tells it from an empty file.
struct FileBytes {
    int32_t status = kRegistryOk;
    bool exists = false;
    mode_t mode = kNewFileMode;
    std::string bytes;
};

// A link, directory, device or pipe is refused: reading a pipe could block,
// and replacing a link would put a file where the link was.
FileBytes readFile(const std::string& path) {
    FileBytes out;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) out.status = statusOf(errno);
        return out;
    }
    out.exists = true;
    if (!S_ISREG(info.st_mode)) {
        out.status = kRegistryFailed;
        return out;
    }
    // The path may have changed since lstat, so the type is checked again on the open descriptor.
    // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOFOLLOW refuses a link.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        out.status = fd.get() < 0 ? statusOf(errno) : kRegistryFailed;
        return out;
    }
    // Keeps the permission bits along with set-user-ID, set-group-ID and sticky, and drops the
    // file type.
    out.mode = info.st_mode & 07777;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            out.status = statusOf(errno);
            return out;
        }
        if (got == 0) break;
        out.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

// Waits in its constructor until it has the exclusive lock, and holds it for the object's
// lifetime. Callers must check status() before relying on it. The lock is on a separate file
// because a rename replaces the registry itself: a lock on the old file would not hold off a
// process that opens the new one.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        const std::string name = path + ".lock";
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, kNewFileMode);
        // A lock file this process may not write still locks; when there is
        // none, what kept it from being made is the answer.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // The second open overwrites errno, so the first error is kept to be put back if that
            // fails too.
            const int error = errno;
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
            if (fd < 0) errno = error;
        }
        if (fd < 0) {
            m_status = statusOf(errno);
            return;
        }
        m_fd.reset(fd);
        // A signal can interrupt the wait, which is then simply resumed.
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            m_status = statusOf(errno);
            return;
        }
    }
    // Closing the descriptor releases the lock.
    int32_t status() const { return m_status; }

private:
    FileDescriptor m_fd;
    int32_t m_status = kRegistryOk;
};

// A file that exists must be writable by this process: it is replaced by a
// rename, which the folder alone would allow, but a file made read-only is
// meant to stay as it is.
int32_t checkWritable(const std::string& path) {
    // AT_EACCESS tests the effective user and group, which opening a file goes by, instead of the
    // real ones.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return statusOf(errno);
    return kRegistryOk;
}

// Temporary files beside the registry that a killed process left: the new
// file has a name of its own for the moment between its link and the rename
// over the old one (and for a whole write where the file system has no
// unnamed files), and earlier versions wrote it under such a name. Every
// writer holds the lock while its temporary file exists, so under the lock
// any that is there is a leftover.
void removeLeftovers(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) ::unlink(it->path().c_str());
    }
}

// The whole file through the one atomic write: unnamed until complete, so a
// process killed while registering leaves the old file and nothing else.
int32_t replaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
    AtomicFile file;
    std::string error;
    if (file.open(path, mode, error) && file.write(bytes, error) && file.commit(error)) return kRegistryOk;
    return statusOf(file.errorNumber());
}

}  // namespace

std::optional<std::string> registryPathFor(const char* registry, const char* xdgConfigHome, const char* home,
                                           const char* passwordHome) {
    // An empty variable counts as unset, so the search moves on to the next source.
    const auto given = [](const char* s) { return s != nullptr && *s != '\0'; };
    if (given(registry)) return std::string(registry);
    // A relative XDG_CONFIG_HOME is to be ignored: it would name a different
    // file from every working folder.
    if (given(xdgConfigHome) && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/marlwick/registry";
    // With XDG_CONFIG_HOME as `conf` and HOME as `/home/u`, the answer is
    // `/home/u/.config/marlwick/registry`.
    if (given(home)) return std::string(home) + "/.config/marlwick/registry";
    if (given(passwordHome)) return std::string(passwordHome) + "/.config/marlwick/registry";
    return std::nullopt;
}

std::optional<std::string> registryPath() {
    const char* home = std::getenv("HOME");
    std::string passwordHome;
    if (home == nullptr || *home == '\0') {
        // sysconf answers -1 when the system states no size, and the fixed size is used instead.
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        // getpwuid_r also returns 0 when the user has no record, leaving `found` null. pw_dir
        // points into the buffer, so it is copied before the buffer goes.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            passwordHome = found->pw_dir;
    }
    return registryPathFor(std::getenv("MARLWICK_REGISTRY"), std::getenv("XDG_CONFIG_HOME"), home,
                           passwordHome.c_str());
}

RegistryRead loadRegistry(std::string_view path) {
    RegistryRead read;
    try {
        if (!isValidPath(path)) {
            read.error = RegistryReadError::CannotRead;
            return read;
        }
        // A missing file comes back with an ok status and no bytes, which parseRegistry reads as
        // an empty registry.
        const FileBytes file = readFile(std::string(path));
        if (file.status != kRegistryOk) {
            read.error = RegistryReadError::CannotRead;
            return read;
        }
        return parseRegistry(file.bytes);
    } catch (const std::bad_alloc&) {
        read = RegistryRead{};
        read.error = RegistryReadError::CannotRead;
        return read;
    }
}

int32_t saveRegistry(std::string_view path, const RegistryEntries& entries) {
    if (!isValidPath(path)) return kRegistryInvalidPath;
    try {
        const std::string name(path);
        if (const int32_t status = makeFolders(folderOf(name)); status != kRegistryOk) return status;
        const FileLock lock(name);
        if (lock.status() != kRegistryOk) return lock.status();
        removeLeftovers(name);

        mode_t mode = kNewFileMode;
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode)) return kRegistryFailed;
            if (const int32_t status = checkWritable(name); status != kRegistryOk) return status;
            mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            return statusOf(errno);
        }
        return replaceFile(name, entries.text(), mode);
    } catch (const std::bad_alloc&) {
        return kRegistryFailed;
    }
}

int32_t updateRegistry(std::string_view path, const std::function<void(RegistryEntries&)>& change) {
    if (!isValidPath(path)) return kRegistryInvalidPath;
    try {
        const std::string name(path);
        if (const int32_t status = makeFolders(folderOf(name)); status != kRegistryOk) return status;
        const FileLock lock(name);
        if (lock.status() != kRegistryOk) return lock.status();
        removeLeftovers(name);

        const FileBytes file = readFile(name);
        if (file.status != kRegistryOk) return file.status;
        RegistryRead read = parseRegistry(file.bytes);
        if (!read.ok()) return kRegistryNotARegistry;
        if (file.exists) {
            if (const int32_t status = checkWritable(name); status != kRegistryOk) return status;
        }

        RegistryEntries changed = read.entries;
        try {
            if (change) change(changed);
        } catch (...) {
            return kRegistryFailed;
        }
        if (changed == read.entries) return kRegistryOk;
        return replaceFile(name, changed.text(), file.mode);
    } catch (...) {
        return kRegistryFailed;
    }
}

}  // namespace marlwick
