#pragma once
// Files whose lines end in LF alone. The control takes a line feed without a
// carriage return as an ordinary character (files with CR LF lines carry lone
// line feeds inside quoted cells), so the host hands it a copy of such a file
// with CR LF line ends instead: written in one streaming pass to a temporary
// file that is removed once the control has loaded it.
#include <cstdint>
#include <optional>
#include <string>

namespace marlwick::importing {

struct FileScan {
    bool carriageReturn = false;
    bool lineFeed = false;
    bool nulByte = false;  // a text file holds none: a picture, an archive, UTF-16 text
    uint64_t size = 0;

    // No carriage return at all and at least one line feed.
    bool lfLineEnds() const { return !carriageReturn && lineFeed; }
};

// Reads the whole file once; nullopt with `error` when it cannot be read.
std::optional<FileScan> scanFile(const std::string& path, std::string& error);

// A copy of a file with every LF turned into CR LF, in the temporary folder;
// removed when this goes.
class CrLfCopy {
public:
    CrLfCopy() = default;
    ~CrLfCopy();
    CrLfCopy(const CrLfCopy&) = delete;
    CrLfCopy& operator=(const CrLfCopy&) = delete;

    bool write(const std::string& source, std::string& error);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The same conversion for a small text held in memory (an employee list).
std::string withCrLf(const std::string& text);

}  // namespace marlwick::importing
