#include "marlwick/LineEnds.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace marlwick::importing {
namespace {

constexpr std::size_t kChunk = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForReading(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory";
        return nullptr;
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) error = path + ": " + std::strerror(errno);
    return file;
}

}  // namespace

std::optional<FileScan> scanFile(const std::string& path, std::string& error) {
    File file = openForReading(path, error);
    if (!file) return std::nullopt;
    FileScan scan;
    std::vector<char> buffer(kChunk);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        scan.size += n;
        if (!scan.carriageReturn && std::memchr(buffer.data(), '\r', n)) scan.carriageReturn = true;
        if (!scan.lineFeed && std::memchr(buffer.data(), '\n', n)) scan.lineFeed = true;
        if (!scan.nulByte && std::memchr(buffer.data(), '\0', n)) scan.nulByte = true;
    }
    if (std::ferror(file.get())) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return scan;
}

CrLfCopy::~CrLfCopy() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

bool CrLfCopy::write(const std::string& source, std::string& error) {
    File in = openForReading(source, error);
    if (!in) return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "marlwick-crlf-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot create a temporary copy of " + source + ": " + std::strerror(errno);
        return false;
    }
    m_path = pattern;
    File out(::fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        error = "cannot create a temporary copy of " + source + ": " + std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(kChunk);
    std::vector<char> converted;
    converted.reserve(2 * kChunk);
    std::size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
        converted.clear();
        const char* p = buffer.data();
        const char* end = p + n;
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = lf ? lf : end;
            converted.insert(converted.end(), p, stop);
            if (!lf) break;
            converted.push_back('\r');
            converted.push_back('\n');
            p = lf + 1;
        }
        ok = std::fwrite(converted.data(), 1, converted.size(), out.get()) == converted.size();
    }
    ok = ok && !std::ferror(in.get()) && std::fflush(out.get()) == 0;
    if (!ok) {
        error = "cannot write a temporary copy of " + source + ": " + std::strerror(errno);
        return false;
    }
    return true;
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
