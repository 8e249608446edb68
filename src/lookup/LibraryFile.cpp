// Reads the resource block out of a library file without loading it: the
// file's ELF section headers name the section that holds the block, so a
// host can show a library's version or type library before (or instead of)
// running any of its code. Every offset and size the file gives is checked
// against the file, so any file is safe to read.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "marlwick/Lookup.h"
#include "marlwick/TypeLibrary.h"
#include "support/ResourcePack.h"
#include "support/VersionText.h"

namespace marlwick {
namespace {

// Larger than any resource block we write, small enough to read whole.
constexpr uint64_t kMaxBlockSize = 64u << 20;

class File {
public:
    explicit File(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) m_size = uint64_t(info.st_size);
    }
    ~File() {
        if (m_fd >= 0) ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool open() const { return m_fd >= 0 && m_size > 0; }
    // Reads exactly `size` bytes at `offset`, all inside the file.
    bool read(uint64_t offset, void* target, uint64_t size) const {
        if (offset > m_size || size > m_size - offset) return false;
        auto* bytes = static_cast<uint8_t*>(target);
        while (size > 0) {
            const ssize_t got = ::pread(m_fd, bytes, size, off_t(offset));
            if (got <= 0) return false;
            bytes += got;
            offset += uint64_t(got);
            size -= uint64_t(got);
        }
        return true;
    }

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

bool sectionHeader(const File& file, const Elf64_Ehdr& header, uint32_t index, Elf64_Shdr& out) {
    return file.read(header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr), &out, sizeof out);
}

std::optional<std::vector<uint8_t>> resourceBlock(const File& file) {
    Elf64_Ehdr header{};
    if (!file.read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    Elf64_Shdr names{};
    if (!sectionHeader(file, header, header.e_shstrndx, names) || names.sh_type != SHT_STRTAB) return std::nullopt;
    const std::string_view wanted = kResourceSectionName;
    for (uint32_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!sectionHeader(file, header, i, section)) return std::nullopt;
        if (section.sh_type != SHT_PROGBITS || section.sh_size > kMaxBlockSize) continue;
        if (section.sh_name > names.sh_size || names.sh_size - section.sh_name < wanted.size() + 1) continue;
        char name[sizeof kResourceSectionName + 32] = {};
        if (!file.read(names.sh_offset + section.sh_name, name, wanted.size() + 1)) return std::nullopt;
        if (std::string_view(name, wanted.size() + 1) != std::string_view(wanted.data(), wanted.size() + 1))
            continue;
        std::vector<uint8_t> block(section.sh_size);
        if (!file.read(section.sh_offset, block.data(), block.size())) return std::nullopt;
        return block;
    }
    return std::nullopt;
}

}  // namespace

int32_t readLibraryResource(const std::string& libraryPath, std::string_view type, uint32_t id,
                            std::vector<uint8_t>& out) {
    const File file(libraryPath);
    if (!file.open()) return kE_MOD_NOT_FOUND;
    const std::optional<std::vector<uint8_t>> block = resourceBlock(file);
    if (!block) return kE_INVALIDDATA;
    const auto bytes = findPackedResource(*block, type, id);
    if (!bytes) return kE_RESOURCE_NOT_FOUND;
    out.assign(bytes->begin(), bytes->end());
    return kS_OK;
}

int32_t readLibraryVersionInfo(const std::string& libraryPath, VersionInfo& out) {
    std::vector<uint8_t> bytes;
    const int32_t status = readLibraryResource(libraryPath, "VERSION", 1, bytes);
    if (status != kS_OK) return status;
    out = parseVersionText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return kS_OK;
}

int32_t readLibraryTypeLibrary(const std::string& libraryPath, TypeLibrary& out) {
    std::vector<uint8_t> bytes;
    const int32_t status = readLibraryResource(libraryPath, "TYPELIB", 1, bytes);
    if (status != kS_OK) return status;
    TypeLibReadResult read = readTypeLibrary(bytes);
    if (read.error != TypeLibError::None) return kE_INVALIDDATA;
    out = std::move(read.library);
    return kS_OK;
}

}  // namespace marlwick
