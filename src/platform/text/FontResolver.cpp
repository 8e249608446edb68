#include "platform/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unistd.h>

namespace marlwick::text {
namespace {

constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Host-supplied names could otherwise grow the memo without end.
constexpr std::size_t kMemoLimit = 256;

bool fontconfigReady() {
    static const bool ready = [] {
        if (FcInit() != FcTrue) return false;
        // Fontconfig keeps a little of its set-up unreachable until FcFini;
        // handing it back at exit keeps leak checkers quiet. Nothing here
        // calls fontconfig from a destructor.
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ready;
}

int fcWeight(int32_t weight) {
    return FcWeightFromOpenType(std::clamp(weight, 1, 1000));
}

std::optional<FontFile> queryFontconfig(const std::string& family, int32_t weight, bool italic) {
    if (!fontconfigReady()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    // A name with a NUL in it is looked up as far as the NUL.
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<FontFile> found;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::optional<FontFile> resolveFontFile(const std::string& family, int32_t weight, bool italic) {
    using Key = std::tuple<std::string, int32_t, bool>;
    static std::map<Key, std::optional<FontFile>> memo;
    Key key{family, weight, italic};
    if (auto it = memo.find(key); it != memo.end()) return it->second;

    std::optional<FontFile> found = queryFontconfig(family, weight, italic);
    if (!found && access(kFallbackFile, R_OK) == 0) found = FontFile{kFallbackFile, 0};
    if (memo.size() >= kMemoLimit) memo.clear();
    memo.emplace(std::move(key), found);
    return found;
}

}  // namespace marlwick::text
