// Reads the resource block out of a library file without loading it: the
// file's ELF section headers name the section that holds the block, so a
// host can show a library's version or type library before (or instead of)
// running any of its code. Every offset and size the file gives is checked
// against the file, so any file is safe to read.
#include <elf.h>

#include <cstring>
#include <new>
#include <optional>

#include "marlwick/Automation.h"
#include "marlwick/Lookup.h"
#include "marlwick/TypeLibrary.h"
#include "platform/file/FileInput.h"
#include "platform/memory/MemoryLimits.h"
#include "support/ResourcePack.h"
#include "support/VersionText.h"

namespace marlwick {
namespace {

// Larger than any resource block we write, small enough to read whole.
constexpr uint64_t kMaxBlockSize = 64u << 20;

// The library file, every read of it inside the file. Only a regular file is
// read: a FIFO or a device named as a library is refused when it is opened.
class File {
public:
    explicit File(const std::string& path) : m_reader(FileReader::open(path)) {}

    bool open() const { return m_reader && m_reader->size() > 0; }
    // Reads exactly `size` bytes at `offset`, all inside the file.
    bool read(uint64_t offset, void* target, uint64_t size) const {
        if (offset > m_reader->size() || size > m_reader->size() - offset) return false;
        const auto got = m_reader->readAt(offset, static_cast<char*>(target), static_cast<std::size_t>(size));
        return got && *got == size;
    }

private:
    std::optional<FileReader> m_reader;
};

bool sectionHeader(const File& file, const Elf64_Ehdr& header, uint32_t index, Elf64_Shdr& out) {
    return file.read(header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr), &out, sizeof out);
}

// The block, or nothing with `status` saying why: kE_INVALIDDATA, or
// kE_OUTOFMEMORY when the block would not fit in what the process can have.
std::optional<std::vector<uint8_t>> resourceBlock(const File& file, int32_t& status) {
    status = kE_INVALIDDATA;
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
        if (!loadFits(section.sh_size, availableMemory())) {
            status = kE_OUTOFMEMORY;
            return std::nullopt;
        }
        try {
            std::vector<uint8_t> block(section.sh_size);
            if (!file.read(section.sh_offset, block.data(), block.size())) return std::nullopt;
            return block;
        } catch (const std::bad_alloc&) {
            status = kE_OUTOFMEMORY;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

int32_t readLibraryResource(const std::string& libraryPath, std::string_view type, uint32_t id,
                            std::vector<uint8_t>& out) {
    const File file(libraryPath);
    if (!file.open()) return kE_MOD_NOT_FOUND;
    int32_t status = kS_OK;
    const std::optional<std::vector<uint8_t>> block = resourceBlock(file, status);
    if (!block) return status;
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
