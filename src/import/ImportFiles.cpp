#include "marlwick/ImportFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace marlwick::importing {
namespace fs = std::filesystem;

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + ": is a directory";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = path + ": read error";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool canCreateOutput(const std::string& path, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::exists(folder, ec))
        error = path + ": folder " + folder.string() + " does not exist";
    else if (!fs::is_directory(folder, ec))
        error = path + ": " + folder.string() + " is not a folder";
    else if (fs::is_directory(path, ec))
        error = path + ": is a directory";
    else
        return true;
    return false;
}

int openUnnamedFile(const std::string& folder, int flags) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::open(folder.c_str(), O_TMPFILE | O_CLOEXEC | flags, 0666 & ~mask);
}

namespace {

// A name beside `path` that nothing holds yet.
std::string freshNameBeside(const std::string& path) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = path + ".tmp.";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

AtomicFile::~AtomicFile() {
    if (m_file) std::fclose(m_file);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    if (!canCreateOutput(path, error)) return false;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = fs::path(".");
    // Unnamed until it is complete, so no end of the process leaves it
    // behind; a file system without unnamed files gets a named one.
    int fd = openUnnamedFile(folder.string(), O_WRONLY);
    std::string pattern;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        pattern = path + ".tmp.XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            // mkstemp makes the file 0600; an output file is an ordinary file.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
    }
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        if (!pattern.empty()) ::unlink(pattern.c_str());
        return false;
    }
    m_path = path;
    m_temp = pattern;
    return true;
}

bool AtomicFile::write(std::string_view bytes, std::string& error) {
    if (m_file && !m_failed && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_failed = true;
        m_errno = errno;
    }
    if (m_file && !m_failed) return true;
    error = m_path + ": " + std::strerror(m_errno ? m_errno : EIO);
    return false;
}

bool AtomicFile::linkIntoPlace(std::string& error) {
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(m_file));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
        error = m_path + ": " + std::strerror(errno);
        return false;
    }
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
    error = m_path + ": " + std::strerror(errno);
    return false;
}

bool AtomicFile::commit(std::string& error) {
    if (!m_file) {
        error = m_path + ": not open";
        return false;
    }
    bool ok = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    const int flushError = m_failed ? (m_errno ? m_errno : EIO) : errno;
    if (!ok) error = m_path + ": " + std::strerror(flushError);
    const bool unnamed = m_temp.empty();
    if (ok && unnamed && !linkIntoPlace(error)) ok = false;
    const bool linkedInPlace = ok && unnamed && m_temp.empty();
    const int closeError = std::fclose(m_file) == 0 ? 0 : errno;
    m_file = nullptr;
    if (ok && closeError) {
        error = m_path + ": " + std::strerror(closeError);
        ok = false;
    }
    if (!ok) return false;
    if (linkedInPlace) return true;
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        error = m_path + ": " + std::strerror(errno);
        return false;
    }
    m_temp.clear();
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) return false;
    return file.write(bytes, error) && file.commit(error);
}

}  // namespace marlwick::importing
