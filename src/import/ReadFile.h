#pragma once
// Opening a file to read it through in chunks, for the scan and the CR LF copy.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "marlwick/PathText.h"

namespace marlwick::importing {

inline constexpr std::size_t kReadChunk = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using ReadFile = std::unique_ptr<std::FILE, FileCloser>;

// The file opened for reading; null with `error` saying why (a folder is no file).
inline ReadFile openForReading(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = shownPath(path) + ": is a directory";
        return nullptr;
    }
    ReadFile file(std::fopen(path.c_str(), "rb"));
    if (!file) error = shownPath(path) + ": " + std::strerror(errno);
    return file;
}

}  // namespace marlwick::importing
