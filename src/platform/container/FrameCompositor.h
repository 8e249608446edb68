#pragma once
// The surface window as shown: its border, the drawing inside it, and the
// visible child windows (scroll bars, lists) over that.
//
// Two ways to have it. `compose` makes the picture from nothing. `update`
// brings a caller's kept frame up to date by what changed since the last
// update: the rectangle the drawing wrote since then (the pixel buffer's
// damage), and the children whose picture, place or visibility changed. The
// children are drawn at each update into buffers of their own size and
// compared with what they showed last, so a change of a child's state needs
// no notification; they are a few thousand pixels each, where the surface is
// millions. The frame lives with the caller (a host's window keeps one), so
// a frame is copied once, straight from the drawing.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Geometry.h"
#include "platform/raster/PixelBuffer.h"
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

    // Brings `frame` (scene.window in size, rows top to bottom) up to the
    // scene. It must hold what the last update gave it, unless `whole`, when
    // all of it is composed. Returns the rectangles that changed, none
    // touching another; a whole frame is one rectangle.
    std::vector<Rect> update(const Scene& scene, uint32_t* frame, bool whole);
    // The scene's picture from nothing; the compositor's history is not
    // touched.
    static std::vector<uint32_t> compose(const Scene& scene);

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

    static void refreshLayer(Layer& layer, bool visible, const Rect& place, const PixelBuffer& drawn,
                             std::vector<Rect>& damage);

    std::vector<Layer> m_layers;
    PixelBuffer m_scratch;
    // The geometry of the last update.
    Size m_window;
    int32_t m_border = 0;
};

}  // namespace marlwick
