#pragma once
// The library's version information, as a host shows it in a file's
// properties: the versions in the major.minor(2).patch(4) form ("1.00.0040"
// for 1.0.40), the names formed from the library's name, and the marker that
// says the library registers itself.
#include <string>
#include <vector>

namespace marlwick {

struct VersionInfo {
    std::string fileVersion;
    std::string productVersion;
    std::string productName;
    std::string internalName;
    std::string originalFilename;
    bool selfRegister = false;  // carries the "OLESelfRegister" marker
    // The version entries as name and value, in the order a host lists them;
    // the marker is an entry with an empty value.
    struct Entry {
        std::string name;
        std::string value;
    };
    std::vector<Entry> entries;
};

// The library's own; the same object every call.
const VersionInfo& versionInfo();

}  // namespace marlwick
