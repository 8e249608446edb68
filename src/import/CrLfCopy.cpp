// A copy of a file with CR LF line ends, unnamed in the temporary folder.
#include "marlwick/LineEnds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "import/FileChunks.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {

CrLfCopy::~CrLfCopy() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_named.empty()) ::unlink(m_named.c_str());
}

bool CrLfCopy::open(const std::string& source, std::string& error) {
    m_source = source;
    // Unnamed, so no end of the process leaves the copy behind; the control
    // opens it through the descriptor's name.
    const std::string folder = std::filesystem::temp_directory_path().string();
    int fd = openUnnamedFile(folder, O_RDWR);
    if (fd >= 0) {
        m_path = "/proc/self/fd/" + std::to_string(fd);
    } else {
        std::string pattern = folder + "/marlwick-crlf-XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            error = "cannot create a temporary copy of " + shownPath(source) + ": " + std::strerror(errno);
            return false;
        }
        m_path = m_named = pattern;
    }
    m_fd = fd;
    return true;
}

bool CrLfCopy::append(const char* data, std::size_t n, std::string& error) {
    m_converted.clear();
    const char* p = data;
    const char* end = p + n;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = lf ? lf : end;
        m_converted.append(p, stop);
        if (!lf) break;
        m_converted += "\r\n";
        p = lf + 1;
    }
    return writeAll(m_converted.data(), m_converted.size(), error);
}

bool CrLfCopy::writeAll(const char* data, std::size_t n, std::string& error) {
    for (std::size_t done = 0; done < n;) {
        const ssize_t w = ::write(m_fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = "cannot write a temporary copy of " + shownPath(m_source) + ": " + std::strerror(w < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

void CrLfCopy::discard() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_named.empty()) ::unlink(m_named.c_str());
    m_fd = -1;
    m_named.clear();
    m_path.clear();
    m_converted = std::string();
}

bool CrLfCopy::write(const std::string& source, std::string& error) {
    const std::optional<FileReader> in = FileReader::open(source, error);
    if (!in || !open(source, error)) return false;
    return readChunks(*in, source, error, [&](const char* data, std::size_t n) { return append(data, n, error); });
}

std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace marlwick::importing
