#pragma once
// The library's resources as one block of bytes, the same inside the running
// library and in its file on disk, so a host can read the type library and
// the version information from a library it has not loaded.
//
// Layout, little-endian:
//   0   "MWRS"
//   4   u32 format version (1)
//   8   u32 count of resources
//   12  count entries of 20 bytes: type (8 bytes, upper-case ASCII padded
//       with NULs), u32 id, u32 offset of the bytes from the block's start,
//       u32 size
//   ... the resources' bytes
// In the library file the block is the ELF section kResourceSectionName.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace marlwick {

inline constexpr std::string_view kResourceSectionName = ".marlwick_resources";

// The bytes of resource `id` of `type` in `pack`; nothing when the pack does
// not hold it or is not a well-formed pack (every entry is checked against
// the pack's bounds, so any bytes are safe to search).
std::optional<std::span<const uint8_t>> findPackedResource(std::span<const uint8_t> pack, std::string_view type,
                                                           uint32_t id);

}  // namespace marlwick
