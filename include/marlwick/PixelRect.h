#pragma once
// A rectangle of pixels, as a picture or the control's client area counts
// them: left and top inclusive, width and height above 0; all 0 for none.
#include <cstdint>

namespace marlwick {

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace marlwick
