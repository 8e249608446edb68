#pragma once
// The library's resources, compiled in by the build
// (cmake/EmbedResources.cmake writes their definition): the bitmaps from
// resources/<id>.bmp, and resources of a named type the build writes (the
// type library, "TYPELIB" 1; the version information, "VERSION" 1), packed
// as support/ResourcePack.h lays out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace marlwick {

inline constexpr std::string_view kBitmapResourceType = "BITMAP";

std::span<const uint8_t> embeddedResourcePack();

// The bytes of bitmap resource `id`, if the library has it.
std::optional<std::span<const uint8_t>> findResource(uint32_t id);
// The bytes of resource `id` of `type`, if the library has it.
std::optional<std::span<const uint8_t>> findResource(std::string_view type, uint32_t id);

}  // namespace marlwick
