#include "marlwick/VersionInfo.h"

#include <string_view>

#include "platform/gdi/EmbeddedResources.h"
#include "support/VersionText.h"

namespace marlwick {

// The build writes resource "VERSION" 1, so the library answers with the
// very entries its file carries for hosts that read it without loading it.
const VersionInfo& versionInfo() {
    static const VersionInfo info = [] {
        const auto resource = findResource("VERSION", 1);
        if (!resource) return VersionInfo{};
        return parseVersionText({reinterpret_cast<const char*>(resource->data()), resource->size()});
    }();
    return info;
}

}  // namespace marlwick
