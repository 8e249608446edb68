#include "marlwick/ImportFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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

AtomicFile::~AtomicFile() {
    if (m_file) std::fclose(m_file);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    if (!canCreateOutput(path, error)) return false;
    std::string pattern = path + ".tmp.XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_path = path;
    m_temp = pattern;
    return true;
}

bool AtomicFile::write(std::string_view bytes, std::string& error) {
    if (m_file && !m_failed && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_failed = true;
    if (m_file && !m_failed) return true;
    error = m_path + ": write error";
    return false;
}

bool AtomicFile::commit(std::string& error) {
    if (!m_file) {
        error = m_path + ": not open";
        return false;
    }
    bool ok = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    const int flushError = errno;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok) {
        error = m_path + ": " + std::strerror(m_failed ? EIO : flushError);
        return false;
    }
    // mkstemp makes the file 0600; an output file is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_temp.c_str(), 0666 & ~mask);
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
