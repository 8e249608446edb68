#include "platform/text/FontDesc.h"
#include "support/Checked.h"

#include <algorithm>
#include <cmath>

namespace marlwick {
namespace {

// Beyond this a single glyph's bitmap would be megabytes.
constexpr double kMaxPixelsPerEm = 800.0;

}  // namespace

FontDesc ambientFont() { return FontDesc{}; }

std::optional<int32_t> pixelsPerEm(double points) {
    if (!std::isfinite(points) || points <= 0) return std::nullopt;
    const double px = roundHalfEven(points * 96.0 / 72.0);
    if (px > kMaxPixelsPerEm) return std::nullopt;
    return std::max(1, static_cast<int32_t>(px));
}

}  // namespace marlwick
