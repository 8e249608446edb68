// The library's own type library: resource "TYPELIB" 1, which the build
// writes from the automation description and embeds.
#include "marlwick/TypeLibrary.h"
#include "platform/gdi/EmbeddedResources.h"

namespace marlwick {

std::span<const uint8_t> embeddedTypeLibrary() {
    const auto bytes = findResource("TYPELIB", 1);
    return bytes ? *bytes : std::span<const uint8_t>{};
}

}  // namespace marlwick
