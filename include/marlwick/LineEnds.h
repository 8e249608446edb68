#pragma once
// Files whose lines end in LF alone. The control takes a line feed without a
// carriage return as an ordinary character (files with CR LF lines carry lone
// line feeds inside quoted cells), so the host hands it a copy of such a file
// with CR LF line ends instead: written in one streaming pass to an unnamed
// temporary file that goes once the control has loaded it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/Enums.h"

namespace marlwick::importing {

enum class Utf16Order { LittleEndian, BigEndian };

struct FileScan {
    bool carriageReturn = false;
    bool lineFeed = false;
    bool nulByte = false;  // a text file holds none: a picture, an archive
    uint64_t size = 0;
    std::string head;  // the file's first 64 KiB, which its format is told from
    // A file that begins with a UTF-16 byte-order mark: the flags and the
    // head are those of the text it holds (the mark dropped, a code unit
    // that pairs with none read as U+FFFD), in UTF-8.
    std::optional<Utf16Order> utf16;

    // No carriage return at all and at least one line feed.
    bool lfLineEnds() const { return !carriageReturn && lineFeed; }
};

class CrLfCopy;

// Reads the whole file once; nullopt with `error` when it cannot be read.
// Given a copy, makes it in the same pass: when the scan finds LF line ends
// (lfLineEnds) and they are not to be kept, `copy` holds the file with CR LF
// ones; otherwise it is empty. A UTF-16 file is read twice and always
// copied: its text in UTF-8, LF line ends made CR LF unless kept, since the
// control reads 8-bit text.
std::optional<FileScan> scanFile(const std::string& path, std::string& error, CrLfCopy* copy = nullptr,
                                 bool keepLf = false);

// The format a file's name suggests: comma for .csv, tab for anything else.
ImportFormats formatOfName(std::string_view path);

struct FormatChoice {
    ImportFormats format = eTabFormat;
    std::string note;  // set when the content overrules the name: one line saying so
};

// The separator that gives the same number of fields (more than one) on
// most of the first lines, quotes respected; the name decides when both or
// neither do, and when the file is a single line.
FormatChoice formatOf(const FileScan& scan, std::string_view path);

// A copy of a file with every LF turned into CR LF, in the temporary folder;
// gone when this goes.
class CrLfCopy {
public:
    CrLfCopy() = default;
    ~CrLfCopy();
    CrLfCopy(const CrLfCopy&) = delete;
    CrLfCopy& operator=(const CrLfCopy&) = delete;

    // The whole of `source`, converted (scanFile makes it in its pass).
    bool write(const std::string& source, std::string& error);
    // What the control opens; empty when there is no copy.
    const std::string& path() const { return m_path; }

private:
    friend std::optional<FileScan> scanFile(const std::string&, std::string&, CrLfCopy*, bool);
    bool open(const std::string& source, std::string& error);
    bool append(const char* data, std::size_t n, std::string& error);
    bool writeAll(const char* data, std::size_t n, std::string& error);
    // The UTF-16 text of `source` as UTF-8, its LF line ends made CR LF when
    // `crLf`.
    bool writeUtf16(const std::string& source, Utf16Order order, bool crLf, std::string& error);
    void discard();

    std::string m_source;
    std::string m_converted;
    std::string m_path;   // what the control opens
    std::string m_named;  // the copy's name where the file system has no unnamed files
    int m_fd = -1;
};

// The same conversion for a small text held in memory (an employee list).
std::string withCrLf(const std::string& text);

}  // namespace marlwick::importing
