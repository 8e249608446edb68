#pragma once
// The host's file handling: whole small files read with a one-line error,
// and output written to a temporary name beside its place and renamed over
// it, so a crash or a failure never leaves half a file.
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
    // Flushes, closes and renames the file into place.
    bool commit(std::string& error);

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// Writes `bytes` to `path` through an AtomicFile.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace marlwick::importing
