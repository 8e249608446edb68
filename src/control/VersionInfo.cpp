#include "marlwick/VersionInfo.h"

#include <cstdio>

#include "marlwick/Identifiers.h"
#include "marlwick/Version.h"

namespace marlwick {
namespace {

// Hosts compare these strings, so the minor and patch numbers are padded to
// fixed widths rather than written as the build's dotted version.
std::string paddedVersion() {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d.%04d", MARLWICK_VERSION_MAJOR, MARLWICK_VERSION_MINOR,
                  MARLWICK_VERSION_PATCH);
    return text;
}

VersionInfo make() {
    VersionInfo info;
    info.fileVersion = paddedVersion();
    info.productVersion = info.fileVersion;
    info.productName = std::string(kLibraryName);
    info.internalName = std::string(kLibraryName);
    info.originalFilename = "lib" + std::string(kLibraryName) + ".so";
    info.selfRegister = true;
    info.entries = {{"FileVersion", info.fileVersion},       {"ProductVersion", info.productVersion},
                    {"ProductName", info.productName},       {"InternalName", info.internalName},
                    {"OriginalFilename", info.originalFilename}, {"OLESelfRegister", ""}};
    return info;
}

}  // namespace

const VersionInfo& versionInfo() {
    static const VersionInfo info = make();
    return info;
}

}  // namespace marlwick
