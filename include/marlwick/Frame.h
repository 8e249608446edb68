#pragma once
// A picture of the control that a host keeps and HeadlessHost::present
// brings up to date, copying only what changed: for a window that shows the
// control, so a frame costs what changed rather than the whole picture.
#include <cstdint>
#include <vector>

#include "marlwick/Image.h"
#include "marlwick/PixelRect.h"

namespace marlwick {

class Frame {
public:
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // 0x00RRGGBB, rows top to bottom, width() pixels a row.
    const uint32_t* data() const { return m_pixels.data(); }
    // 0xRRGGBB; 0 outside the picture.
    uint32_t pixel(int32_t x, int32_t y) const;
    // What the last present changed, not overlapping; empty when nothing did.
    const std::vector<PixelRect>& changed() const { return m_changed; }
    // A copy of the picture.
    Image image() const;

private:
    friend class HeadlessHost;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<PixelRect> m_changed;
    // Which host's which present the pixels are from: a frame that missed a
    // present (or is another host's) is brought up to date whole.
    uint64_t m_source = 0;
    uint64_t m_serial = 0;
};

}  // namespace marlwick
