/*
 * Creates a uniquely named directory under the system temporary path, fills it with files on
 * request and deletes the whole tree when the object goes.
 */
#include "support/TempFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace marlwick::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "marlwick-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the buffer must be writable and holds the real name
    // only afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken away its own access, which would stop the removal; errors are dropped
    // because a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const auto file = m_path / std::string(name);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

}  // namespace marlwick::test
