#include "marlwick/LineEnds.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "import/Utf16Text.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kHead = 64 * 1024;  // what the format is told from
constexpr std::size_t kFormatLines = 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForReading(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = shownPath(path) + ": is a directory";
        return nullptr;
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) error = shownPath(path) + ": " + std::strerror(errno);
    return file;
}

}  // namespace

std::optional<FileScan> scanFile(const std::string& path, std::string& error, CrLfCopy* copy, bool keepLf) {
    File file = openForReading(path, error);
    if (!file) return std::nullopt;
    FileScan scan;
    std::vector<char> buffer(kChunk);
    std::size_t n = 0;
    bool copying = copy != nullptr && !keepLf;
    if (copying && !copy->open(path, error)) return std::nullopt;
    // The flags and the head are of the text: the bytes, or what UTF-16
    // bytes hold, decoded as they come.
    auto scanText = [&scan](const char* text, std::size_t size) {
        if (scan.head.size() < kHead) scan.head.append(text, std::min(size, kHead - scan.head.size()));
        if (!scan.carriageReturn && std::memchr(text, '\r', size)) scan.carriageReturn = true;
        if (!scan.lineFeed && std::memchr(text, '\n', size)) scan.lineFeed = true;
        if (!scan.nulByte && std::memchr(text, '\0', size)) scan.nulByte = true;
    };
    std::optional<Utf16Decoder> utf16;
    std::string decoded;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        if (scan.size == 0 && (scan.utf16 = utf16Order(std::string_view(buffer.data(), n)))) {
            utf16.emplace(*scan.utf16);
            if (copying) copy->discard();
            copying = false;  // made from the text once it is known whole
        }
        scan.size += n;
        if (utf16) {
            decoded.clear();
            utf16->decode(std::string_view(buffer.data(), n), decoded);
            scanText(decoded.data(), decoded.size());
            continue;
        }
        scanText(buffer.data(), n);
        // A carriage return or a NUL byte anywhere means no copy is wanted.
        if (copying && (scan.carriageReturn || scan.nulByte)) {
            copy->discard();
            copying = false;
        }
        if (copying && !copy->append(buffer.data(), n, error)) return std::nullopt;
    }
    if (std::ferror(file.get())) {
        error = shownPath(path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (utf16) {
        decoded.clear();
        utf16->finish(decoded);
        scanText(decoded.data(), decoded.size());
        if (copy && !copy->writeUtf16(path, *scan.utf16, !keepLf && scan.lfLineEnds(), error)) return std::nullopt;
    }
    if (copying && !scan.lfLineEnds()) copy->discard();
    return scan;
}

namespace {

// The number of fields on each of the first complete lines, with `separator`
// between them; a separator or line break inside double quotes is text.
std::vector<std::size_t> fieldCounts(std::string_view head, char separator) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false;
    for (char c : head) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == separator) ++fields;
        else if (!quoted && c == '\n') {
            counts.push_back(fields);
            fields = 1;
            if (counts.size() == kFormatLines) break;
        }
    }
    return counts;  // a last line without its line end may be cut short: left out
}

// How many of the lines share the most common field count, when that count
// is more than one field.
std::size_t linesAgreeing(const std::vector<std::size_t>& counts) {
    std::size_t best = 0;
    for (std::size_t a : counts) {
        if (a < 2) continue;
        best = std::max<std::size_t>(best, static_cast<std::size_t>(std::count(counts.begin(), counts.end(), a)));
    }
    return best;
}

const char* formatWord(ImportFormats format) { return format == eCommaFormat ? "comma" : "tab"; }

}  // namespace

ImportFormats formatOfName(std::string_view path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".csv" ? eCommaFormat : eTabFormat;
}

FormatChoice formatOf(const FileScan& scan, std::string_view path) {
    FormatChoice choice;
    choice.format = formatOfName(path);
    std::string_view head = scan.head;
    if (head.find('\n') == std::string_view::npos) head = {};  // one line, maybe cut: no evidence
    const std::vector<std::size_t> commas = fieldCounts(head, ',');
    const std::vector<std::size_t> tabs = fieldCounts(head, '\t');
    // Most of the lines: more than half of those read.
    const std::size_t most = commas.size() / 2 + 1;
    const std::size_t byComma = linesAgreeing(commas);
    const std::size_t byTab = linesAgreeing(tabs);
    std::optional<ImportFormats> content;
    if (byComma >= most && byComma > byTab) content = eCommaFormat;
    else if (byTab >= most && byTab > byComma) content = eTabFormat;
    else if (byTab >= most && byTab == byComma) content = choice.format;  // both fit: the name decides
    if (content && *content != choice.format) {
        choice.note = std::string(path) + ": its lines hold " + formatWord(*content) + "-separated fields, though its name says " +
                      formatWord(choice.format) + "; loaded as " + formatWord(*content) + "-separated (--" +
                      formatWord(choice.format) + " to load it as its name says)";
        choice.format = *content;
    }
    return choice;
}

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
    File in = openForReading(source, error);
    if (!in || !open(source, error)) return false;
    std::vector<char> buffer(kChunk);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        if (!append(buffer.data(), n, error)) return false;
    if (std::ferror(in.get())) {
        error = "cannot write a temporary copy of " + shownPath(source) + ": " + std::strerror(errno);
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
