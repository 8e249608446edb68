/*
 * Splits the text into name and value entries, then fills the named fields from them.
 */
#include "support/VersionText.h"

#include <string>

namespace marlwick {

VersionInfo parseVersionText(std::string_view text) {
    VersionInfo info;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Without a final LF, end is npos and end + 1 would wrap to 0, so the loop would never
        // finish.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        // Only the first tab separates; later ones stay in the value.
        info.entries.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    }
    // When a name occurs twice, the later entry wins.
    for (const VersionInfo::Entry& entry : info.entries) {
        if (entry.name == "FileVersion") info.fileVersion = entry.value;
        else if (entry.name == "ProductVersion") info.productVersion = entry.value;
        else if (entry.name == "ProductName") info.productName = entry.value;
        else if (entry.name == "InternalName") info.internalName = entry.value;
        else if (entry.name == "OriginalFilename") info.originalFilename = entry.value;
        else if (entry.name == "OLESelfRegister") info.selfRegister = true;
    }
    return info;
}

}  // namespace marlwick
