#pragma once
// A file with given bytes in a fresh temporary directory, removed afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace marlwick::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes `bytes` to a file of that name in the directory; returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

}  // namespace marlwick::test
