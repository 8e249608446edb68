#pragma once
// The surface window as shown, kept in one buffer and brought up to date by
// what changed: the rectangles the drawing wrote since the last update (the
// pixel buffer's damage), and the child windows (scroll bars, lists) whose
// picture, place or visibility changed. The children are drawn at each
// update into buffers of their own size and compared with what they showed
// last, so a change of a child's state needs no notification; they are a few
// thousand pixels each, where the surface is millions.
//
// The changed rectangles in the frame's pixels are kept until taken, for a
// presenter that copies only what changed.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/text/FontDesc.h"

namespace marlwick {

class ListBox;
class ScrollBar;

class FrameCompositor {
public:
    // What a frame is made of: the surface's drawing and what was written to
    // it since the last update, the children in stacking order, bottom
    // first, and the window's size and border (the drawing lies inside).
    struct Scene {
        const PixelBuffer& drawing;
        Rect written;
        std::span<const ScrollBar* const> bars;
        std::span<const ListBox* const> lists;
        const FontDesc& font;
        Size window;
        int32_t border = 0;
    };

    // Brings the frame up to date with the scene.
    void update(const Scene& scene);
    const PixelBuffer& frame() const { return m_frame; }
    // The frame's rectangles that changed since last taken, none touching
    // another; a whole-frame change is one rectangle.
    std::vector<Rect> takeChanged();

    // More rectangles than this are merged into their bounding rectangle:
    // past a handful, one copy is cheaper than their bookkeeping.
    static constexpr std::size_t kMaxRects = 16;

private:
    // A child's picture as last shown, in the drawing's pixels.
    struct Layer {
        bool shown = false;
        Rect place;
        PixelBuffer pixels;
    };

    void refreshLayer(Layer& layer, bool visible, const Rect& place, const PixelBuffer& drawn,
                      std::vector<Rect>& damage);
    void composeInto(const PixelBuffer& drawing, const Rect& area, int32_t border);
    void addChanged(const Rect& r);

    PixelBuffer m_frame;
    int32_t m_border = -1;  // none composed yet
    std::vector<Layer> m_layers;
    PixelBuffer m_scratch;
    std::vector<Rect> m_changed;
};

}  // namespace marlwick
