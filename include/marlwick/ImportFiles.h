#pragma once
// Whole small files read with a one-line error, and every file written whole
// through AtomicFile: an unnamed file in the output's folder (O_TMPFILE),
// linked into place only once complete, so no end of the process, a kill
// included, leaves half a file or a temporary one. Where the file system
// has no unnamed files, a named temporary file beside the output instead.
// (Replacing a file, the complete new one has a name of its own only for the
// moment of the rename over the old one.)
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace marlwick::importing {

// The file's bytes, or nullopt with `error` saying why ("FILE: No such file
// or directory").
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// Whether an output file can be created at `path`: its folder exists and is
// a folder, and `path` is no directory; false with `error` saying why.
bool canCreateOutput(const std::string& path, std::string& error);

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside `path`; false with `error` set.
    bool open(const std::string& path, std::string& error);
    // False with `error` naming the file when the bytes cannot be written;
    // every later write fails too, and commit leaves nothing behind.
    bool write(std::string_view bytes, std::string& error);
    // Flushes, links (or renames) the file into place and closes it.
    bool commit(std::string& error);

private:
    bool linkIntoPlace(std::string& error);

    std::string m_path;
    std::string m_temp;  // the named temporary file, when there is one
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    int m_errno = 0;
};

// An unnamed file in `folder` (O_TMPFILE) opened with `flags` (O_WRONLY or
// O_RDWR) and the ordinary file mode; -1 with errno set.
int openUnnamedFile(const std::string& folder, int flags);

// Writes `bytes` to `path` through an AtomicFile.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace marlwick::importing
