#include "platform/file/AtomicFile.h"

#include "marlwick/PathText.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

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

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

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

}  // namespace

int openUnnamedFile(const std::string& folder, int flags) {
    return ::open(folder.c_str(), O_TMPFILE | O_CLOEXEC | flags, 0666 & ~currentUmask());
}

AtomicFile::~AtomicFile() {
    if (m_file) std::fclose(m_file);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicFile::fail(int errorNumber, std::string& error) {
    m_errno = errorNumber;
    error = shownPath(m_path) + ": " + std::strerror(errorNumber);
    return false;
}

bool AtomicFile::open(const std::string& path, std::string& error) { return openWith(path, nullptr, error); }

bool AtomicFile::open(const std::string& path, unsigned permissions, std::string& error) {
    return openWith(path, &permissions, error);
}

bool AtomicFile::openWith(const std::string& path, const unsigned* permissions, std::string& error) {
    m_path = path;
    if (!canCreateOutput(path, error)) {
        m_errno = ENOENT;
        return false;
    }
    // Unnamed until it is complete, so no end of the process leaves it
    // behind; a file system without unnamed files gets a named one.
    int fd = openUnnamedFile(folderOf(path), O_WRONLY);
    std::string pattern;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        pattern = path + ".tmp.XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) pattern.clear();
    }
    if (fd < 0) return fail(errno, error);
    m_temp = pattern;
    // The umask narrowed the unnamed file's mode, and mkstemp makes 0600.
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions & 07777) : 0666 & ~currentUmask();
    if ((permissions || !pattern.empty()) && ::fchmod(fd, mode) != 0) {
        const int why = errno;
        ::close(fd);
        return fail(why, error);
    }
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        const int why = errno;
        ::close(fd);
        return fail(why, error);
    }
    return true;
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

bool AtomicFile::linkIntoPlace(std::string& error) {
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(m_file));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return fail(errno, error);
    // A file is there: the new one gets a name of its own for the moment
    // the rename over the old one takes.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = freshNameBeside(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temp = temp;
            return true;
        }
        if (errno != EEXIST) break;
    }
    return fail(errno, error);
}

bool AtomicFile::commit(std::string& error) {
    if (!m_file) return fail(EBADF, error);
    bool ok = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    if (!ok) fail(m_failed ? m_errno : errno, error);
    const bool unnamed = m_temp.empty();
    if (ok && unnamed && !linkIntoPlace(error)) ok = false;
    const bool linkedInPlace = ok && unnamed && m_temp.empty();
    const int closeError = std::fclose(m_file) == 0 ? 0 : errno;
    m_file = nullptr;
    if (ok && closeError) ok = fail(closeError, error);
    if (!ok) return false;
    if (!linkedInPlace) {
        if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) return fail(errno, error);
        m_temp.clear();
    }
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
