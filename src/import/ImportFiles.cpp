#include "marlwick/ImportFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace fs = std::filesystem;

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = shownPath(path) + ": is a directory";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = shownPath(path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = shownPath(path) + ": read error";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

}  // namespace marlwick::importing
