#include "platform/file/AtomicFile.h"

#include "marlwick/PathText.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/file/CommitHook.h"

namespace marlwick {
namespace fs = std::filesystem;

bool canCreateOutput(const std::string& path, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::exists(folder, ec))
        error = shownPath(path) + ": folder " + shownPath(folder.string()) + " does not exist";
    else if (!fs::is_directory(folder, ec))
        error = shownPath(path) + ": " + shownPath(folder.string()) + " is not a folder";
    else if (fs::is_directory(path, ec))
        error = shownPath(path) + ": is a directory";
    else
        return true;
    return false;
}

namespace {

CommitHook& commitHook() {
    static CommitHook hook;
    return hook;
}

// Read where the kernel shows it: setting the umask to read it back would
// leave it at 0 for a moment, and a file another thread made then would be
// open to everyone.
mode_t currentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        long mask = -1;
        while (mask < 0 && std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "Umask:", 6) == 0) mask = std::strtol(line + 6, nullptr, 8);
        std::fclose(status);
        if (mask >= 0) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t newFileMode() { return 0666 & ~currentUmask(); }

std::string folderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// A name beside `path` that nothing holds yet.
std::string freshNameBeside(const std::string& path) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = path + ".tmp.";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// `path` with the symbolic links at its end followed, as open(2) would, so
// a link is written through to its target (one that does not exist yet
// included) and stays a link. 0, or the errno (ELOOP for a cycle).
int followLinks(std::string& path) {
    constexpr int kMostLinks = 40;  // the kernel's own limit
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == target.size()) continue;  // grew meanwhile: read it again
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return ELOOP;
}

// The owner and group of `info`'s file given to `fd` where the process may:
// both, or the group alone (an owner may give a file to a group of theirs),
// or neither. Then the permission bits, which a change of owner can clear.
bool takeModeAndOwner(int fd, const struct stat& info) {
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

}  // namespace

CommitHook setCommitHook(CommitHook hook) {
    CommitHook before = std::move(commitHook());
    commitHook() = std::move(hook);
    return before;
}

int openUnnamedFile(const std::string& folder, int flags) {
    // The umask applied here, as open(2) applies it to a named file: some
    // file systems leave an unnamed file's mode as it is passed.
    return ::open(folder.c_str(), O_TMPFILE | O_CLOEXEC | flags, newFileMode());
}

AtomicFile::~AtomicFile() {
    if (m_file) std::fclose(m_file);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicFile::fail(int errorNumber, std::string& error) {
    m_errno = errorNumber;
    error = shownPath(m_name) + ": " + std::strerror(errorNumber);
    return false;
}

bool AtomicFile::open(const std::string& path, std::string& error) { return openWith(path, nullptr, error); }

bool AtomicFile::open(const std::string& path, unsigned permissions, std::string& error) {
    return openWith(path, &permissions, error);
}

bool AtomicFile::openWith(const std::string& path, const unsigned* permissions, std::string& error) {
    m_name = path;
    m_path = path;
    if (const int why = followLinks(m_path); why != 0) return fail(why, error);
    if (!canCreateOutput(m_path, error)) {
        m_errno = ENOENT;
        return false;
    }
    struct stat old {};
    const bool there = ::stat(m_path.c_str(), &old) == 0;
    if (there && !S_ISREG(old.st_mode)) {
        m_errno = EINVAL;
        error = shownPath(m_name) + ": not a regular file";
        return false;
    }
    // Unnamed until it is complete, so no end of the process leaves it
    // behind; a file system without unnamed files gets a named one.
    int fd = openUnnamedFile(folderOf(m_path), O_WRONLY);
    std::string pattern;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        pattern = m_path + ".tmp.XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) pattern.clear();
    }
    if (fd < 0) return fail(errno, error);
    m_temp = pattern;
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        const int why = errno;
        ::close(fd);
        return fail(why, error);
    }
    // A file replaced keeps its mode and owner; mkstemp makes 0600, so a
    // named new file is given the ordinary mode.
    bool set = true;
    if (permissions) set = ::fchmod(fd, static_cast<mode_t>(*permissions & 07777)) == 0;
    else if (there) set = takeModeAndOwner(fd, old);
    else if (!pattern.empty()) set = ::fchmod(fd, newFileMode()) == 0;
    return set || fail(errno, error);
}

bool AtomicFile::takeModeOf(const std::string& path, std::string& error) {
    if (!m_file) return fail(EBADF, error);
    const int fd = ::fileno(m_file);
    struct stat info {};
    const bool ok = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? takeModeAndOwner(fd, info)
                                                                              : ::fchmod(fd, newFileMode()) == 0;
    return ok || fail(errno, error);
}

bool AtomicFile::write(std::string_view bytes, std::string& error) {
    if (m_file && !m_failed && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_failed = true;
        m_errno = errno ? errno : EIO;
    }
    if (m_file && !m_failed) {
        m_written += bytes.size();
        startWriteBack();
        return true;
    }
    return fail(m_errno ? m_errno : EIO, error);
}

void AtomicFile::startWriteBack() {
    // A large file's bytes are sent to the disk as they come, in the
    // background, so the flush at commit waits for the last of them only.
    // Only a start: what commit flushes is what lasts.
    constexpr std::uint64_t kWriteBackStep = std::uint64_t{8} << 20;
    if (m_written - m_writeBackFrom < kWriteBackStep || std::fflush(m_file) != 0) return;
    ::sync_file_range(::fileno(m_file), static_cast<off_t>(m_writeBackFrom), static_cast<off_t>(m_written - m_writeBackFrom),
                      SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = m_written;
}

bool AtomicFile::flush(std::string& error) {
    if (!m_file) return fail(EBADF, error);
    if (m_failed) return fail(m_errno, error);
    if (!m_flushed && (std::fflush(m_file) != 0 || ::fsync(::fileno(m_file)) != 0)) {
        m_failed = true;
        return fail(errno, error);
    }
    m_flushed = true;
    return true;
}

bool AtomicFile::placeUnnamed(IfThere ifThere, std::string& error) {
    // A link never replaces a file: when one is there, the new file gets a
    // name of its own for the moment the rename over the old one takes.
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(m_file));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST || ifThere == IfThere::Refuse) return fail(errno, error);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = freshNameBeside(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temp = temp;
            return placeNamed(IfThere::Replace, error);
        }
        if (errno != EEXIST) break;
    }
    return fail(errno, error);
}

bool AtomicFile::placeNamed(IfThere ifThere, std::string& error) {
    if (ifThere == IfThere::Replace) {
        if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) return fail(errno, error);
    } else if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system that cannot rename without replacing can link: a
        // link fails on a file that is there just the same.
        if (errno != EINVAL && errno != ENOSYS) return fail(errno, error);
        if (::link(m_temp.c_str(), m_path.c_str()) != 0) return fail(errno, error);
        ::unlink(m_temp.c_str());
    }
    m_temp.clear();
    return true;
}

bool AtomicFile::commit(std::string& error, IfThere ifThere) {
    if (!flush(error)) return false;
    if (const CommitHook& hook = commitHook()) hook(m_path);
    const bool placed = m_temp.empty() ? placeUnnamed(ifThere, error) : placeNamed(ifThere, error);
    const int closeError = std::fclose(m_file) == 0 ? 0 : errno;
    m_file = nullptr;
    if (!placed) return false;
    if (closeError) return fail(closeError, error);
    // The new name is only lasting once the folder that records it is
    // flushed; some file systems cannot flush a folder, and the name is then
    // as lasting as they make it.
    const int folder = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail(errno, error);
    const bool flushed = ::fsync(folder) == 0 || errno == EINVAL;
    const int why = errno;
    ::close(folder);
    return flushed || fail(why, error);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) return false;
    return file.write(bytes, error) && file.commit(error);
}

}  // namespace marlwick
