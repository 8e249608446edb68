#pragma once
// Family name to font file, through fontconfig. Whatever the name, some face
// is found as long as the machine has one: fontconfig falls back to its
// default family, and without a usable fontconfig the DejaVu Sans file is
// tried where Debian puts it.
#include <cstdint>
#include <optional>
#include <string>

namespace marlwick::text {

struct FontFile {
    std::string path;
    int32_t faceIndex = 0;
    friend bool operator==(const FontFile&, const FontFile&) = default;
};

std::optional<FontFile> resolveFontFile(const std::string& family, int32_t weight, bool italic);

}  // namespace marlwick::text
