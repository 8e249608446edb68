#pragma once
// The library's bitmap resources, compiled in from resources/<id>.bmp by the
// build (cmake/EmbedResources.cmake writes their definition).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace marlwick {

struct EmbeddedResource {
    uint16_t id;
    const uint8_t* data;
    std::size_t size;
};

std::span<const EmbeddedResource> embeddedResources();

// The bytes of resource `id`, if the library has it.
std::optional<std::span<const uint8_t>> findResource(uint32_t id);

}  // namespace marlwick
