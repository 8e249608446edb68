#pragma once
// The library's resources, compiled in by the build
// (cmake/EmbedResources.cmake writes their definition): the bitmaps from
// resources/<id>.bmp, and resources of a named type the build writes (the
// type library, "TYPELIB" 1).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace marlwick {

inline constexpr std::string_view kBitmapResourceType = "BITMAP";

struct EmbeddedResource {
    std::string_view type;
    uint16_t id;
    const uint8_t* data;
    std::size_t size;
};

std::span<const EmbeddedResource> embeddedResources();

// The bytes of bitmap resource `id`, if the library has it.
std::optional<std::span<const uint8_t>> findResource(uint32_t id);
// The bytes of resource `id` of `type`, if the library has it.
std::optional<std::span<const uint8_t>> findResource(std::string_view type, uint32_t id);

}  // namespace marlwick
