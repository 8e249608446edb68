/*
 * Searches a packed block for a resource by type and id. The header is tested first, then the
 * entry count against the block's length, so the loop can read entries without further checks; the
 * matching entry's own range is tested last. The result views the pack and copies nothing.
 */
#include "support/ResourcePack.h"

#include <cstring>

namespace marlwick {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kTypeSize = 8;

uint32_t readU32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

std::string_view entryType(std::span<const uint8_t> bytes, std::size_t at) {
    const char* text = reinterpret_cast<const char*>(bytes.data() + at);
    std::size_t length = 0;
    while (length < kTypeSize && text[length] != '\0') ++length;
    return {text, length};
}

}  // namespace

std::optional<std::span<const uint8_t>> findPackedResource(std::span<const uint8_t> pack, std::string_view type,
                                                           uint32_t id) {
    if (pack.size() < kHeaderSize || std::memcmp(pack.data(), "MWRS", 4) != 0 || readU32(pack, 4) != 1)
        return std::nullopt;
    const uint64_t count = readU32(pack, 8);
    // Dividing the space left gives the most entries that fit: a pack of 52 bytes has room for (52
    // - 12) / 20 = 2.
    if (count > (pack.size() - kHeaderSize) / kEntrySize) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        if (entryType(pack, at) != type || readU32(pack, at + kTypeSize) != id) continue;
        const uint64_t offset = readU32(pack, at + kTypeSize + 4);
        const uint64_t size = readU32(pack, at + kTypeSize + 8);
        // The subtraction cannot wrap after the first test. A first match out of range ends the
        // search.
        if (offset > pack.size() || size > pack.size() - offset) return std::nullopt;
        return pack.subspan(std::size_t(offset), std::size_t(size));
    }
    return std::nullopt;
}

}  // namespace marlwick
