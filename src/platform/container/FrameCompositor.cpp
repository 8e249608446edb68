#include "platform/container/FrameCompositor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/controls/ListBox.h"
#include "platform/controls/ListBoxPainter.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollBarPainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/raster/Raster.h"
#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

// An empty rectangle adds nothing, so a union can start from one. Were {0, 0, 0, 0} counted,
// joining it to {50, 50, 60, 60} would give {0, 0, 60, 60}.
Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Edges count: {0, 0, 10, 10} and {10, 10, 20, 20} touch at a corner though they share no pixel,
// since right and bottom are exclusive.
bool touches(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The high bit marks a system colour index in an OLE colour. If it does not translate, the border
// is pixel value 0.
uint32_t frameColor() {
    const auto rgb = translateOleColor(0x80000000 | COLOR_WINDOWFRAME);
    return rgb ? colorToPixel(*rgb) : 0;
}

// Draws a child at its own origin into `out`, sized to it.
template <class Child, class Paint>
void drawChild(PixelBuffer& out, const Child& child, const FontDesc& font, Paint paint) {
    // The DC wants a shared buffer; this one lives only for the drawing.
    auto target = std::make_shared<PixelBuffer>(std::move(out));
    target->reset(child.Width(), child.Height());
    const HDC dc = CreateBufferDC(target);
    const HFONT hfont = CreateFontIndirect(font);
    const HGDIOBJ previous = hfont ? SelectObject(dc, hfont) : HGDIOBJ{};
    paint(dc, child);
    // A font must not be deleted while a DC has it selected, so the old one goes back first.
    if (previous) SelectObject(dc, previous);
    if (hfont) DeleteObject(hfont);
    DeleteDC(dc);
    out = std::move(*target);
}

// Each visible child's picture with its place, bottom first.
template <class Visit>
void forEachChild(const FrameCompositor::Scene& scene, PixelBuffer& scratch, Visit visit) {
    // Hidden children are visited too, which keeps the layer indexes steady. For them `scratch`
    // still holds whatever was there before, so a visitor must check the flag before it uses the
    // pixels.
    for (const ScrollBar* bar : scene.bars) {
        if (bar->Visible()) drawChild(scratch, *bar, scene.font, paintScrollBar);
        visit(bar->Visible(), bar->rect(), scratch);
    }
    for (const ListBox* list : scene.lists) {
        if (list->Visible()) drawChild(scratch, *list, scene.font, paintListBox);
        visit(list->Visible(), list->rect(), scratch);
    }
}

// A frame's pixels with the window's geometry: the drawing shows inside the
// border, clipped to it.
struct FrameView {
    uint32_t* pixels;
    Size window;
    int32_t border;

    // In the drawing's coordinates: a 100 by 80 window with a border of 1 gives {0, 0, 98, 78}.
    // The lower bound of 0 serves windows narrower than their borders.
    Rect inside() const {
        return {0, 0, std::max(window.width - 2 * border, 0), std::max(window.height - 2 * border, 0)};
    }
    // Copies `part` of `from` (in its own pixels) to the drawing's point `at`.
    void copy(Point at, const PixelBuffer& from, const Rect& part) const {
        // Nothing is clipped here: `part` must be non-empty, lie within `from` and land inside the
        // frame. With border 1, width 100 and `at` {5, 3}, the first row starts at pixel (1 + 3) *
        // 100 + 1 + 5 = 406.
        const auto count = static_cast<std::size_t>(part.right - part.left) * sizeof(uint32_t);
        for (int32_t y = part.top; y < part.bottom; ++y) {
            uint32_t* to = pixels + static_cast<std::size_t>(border + at.y + y - part.top) * window.width +
                           (border + at.x);
            std::memcpy(to, from.row(y) + part.left, count);
        }
    }
    // The drawing in `area` (clipped to the inside), then the children there.
    Rect compose(const PixelBuffer& drawing, const Rect& area, const std::vector<std::pair<Rect, const PixelBuffer*>>&
                                                                   children) const {
        const Rect in = intersect(intersect(area, inside()), drawing.bounds());
        if (in.isEmpty()) return {};
        copy({in.left, in.top}, drawing, in);
        for (const auto& [place, picture] : children) {
            const Rect over = intersect(in, place);
            if (over.isEmpty()) continue;
            // Moves the overlap into the child's own pixels: a place of {10, 20, 110, 220} and an
            // overlap of {10, 50, 60, 90} give {0, 30, 50, 70}.
            copy({over.left, over.top}, *picture,
                 {over.left - place.left, over.top - place.top, over.right - place.left, over.bottom - place.top});
        }
        return in.translated(border, border);
    }
};

void addChanged(std::vector<Rect>& changed, const Rect& r) {
    // Touching rectangles become one, until none touches another: a paint's
    // damage and the children lying on it are mostly one area, and a
    // presenter copies each pixel once.
    Rect merged = r;
    // A grown rectangle can reach one already passed, so the scan repeats until a pass merges
    // nothing. With {0, 0, 10, 10} and {5, 20, 30, 30} held, {25, 5, 35, 20} joins the second, and
    // only the next pass joins the first, giving {0, 0, 35, 30}.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = changed.begin(); it != changed.end();) {
            if (touches(*it, merged)) {
                merged = unite(*it, merged);
                it = changed.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    changed.push_back(merged);
    if (changed.size() > FrameCompositor::kMaxRects) {
        Rect all;
        for (const Rect& c : changed) all = unite(all, c);
        changed.assign(1, all);
    }
}

}  // namespace

std::vector<Rect> FrameCompositor::update(const Scene& scene, uint32_t* frame, bool whole) {
    const FrameView view{frame, scene.window, scene.border};
    const Rect client = scene.drawing.bounds();
    std::vector<Rect> damage;
    std::vector<Rect> changed;
    // A new border or size moves every pixel of the drawing in the frame.
    whole = whole || scene.border != m_border || scene.window != m_window;
    m_border = scene.border;
    m_window = scene.window;
    if (whole) {
        // Paints the border, and any part of the inside the drawing does not cover; the copies
        // below never write there.
        std::fill(frame, frame + static_cast<std::size_t>(scene.window.width) * scene.window.height, frameColor());
        m_layers.clear();
        damage.push_back(client);
    }
    if (!scene.written.isEmpty()) damage.push_back(scene.written);

    const std::size_t layerCount = scene.bars.size() + scene.lists.size();
    // On the first update, or after the clear above, the layers start as not shown, so every
    // visible child counts as new.
    if (m_layers.size() != layerCount) m_layers.assign(layerCount, Layer{});
    std::size_t i = 0;
    forEachChild(scene, m_scratch, [&](bool visible, const Rect& place, const PixelBuffer& drawn) {
        refreshLayer(m_layers[i++], visible, place, drawn, damage);
    });
    // Collected only once all layers are refreshed, because one child's damage may uncover or
    // cross another. The pointers stay good because `m_layers` is not resized again before the
    // return.
    std::vector<std::pair<Rect, const PixelBuffer*>> children;
    for (const Layer& layer : m_layers)
        if (layer.shown) children.emplace_back(layer.place, &layer.pixels);

    for (const Rect& d : damage)
        if (const Rect done = view.compose(scene.drawing, d, children); !done.isEmpty()) addChanged(changed, done);
    // The border was repainted as well, so the report covers the window and not just the inside.
    if (whole && scene.window.width > 0 && scene.window.height > 0)
        changed.assign(1, Rect{0, 0, scene.window.width, scene.window.height});
    return changed;
}

std::vector<uint32_t> FrameCompositor::compose(const Scene& scene) {
    const Size window = scene.window;
    const FrameView shape{nullptr, window, scene.border};
    const Rect in = intersect(shape.inside(), scene.drawing.bounds());
    const uint32_t ring = frameColor();
    // Row by row into reserved memory, so each pixel is written once: a
    // picture is millions of them.
    std::vector<uint32_t> out;
    out.reserve(static_cast<std::size_t>(window.width) * window.height);
    for (int32_t y = 0; y < window.height; ++y) {
        const int32_t dy = y - scene.border;
        // With a height of 6, a border of 1 and a drawing 4 high, `dy` runs from -1 to 4, and the
        // rows at -1 and 4 are all border colour.
        if (dy < in.top || dy >= in.bottom) {
            out.insert(out.end(), static_cast<std::size_t>(window.width), ring);
            continue;
        }
        // The three runs add up to the window's width. They must, since the children are placed
        // below by row offsets into `out`.
        out.insert(out.end(), static_cast<std::size_t>(scene.border), ring);
        out.insert(out.end(), scene.drawing.row(dy), scene.drawing.row(dy) + in.right);
        out.insert(out.end(), static_cast<std::size_t>(window.width - scene.border - in.right), ring);
    }
    PixelBuffer scratch;
    // Taken once `out` is complete, as a later insertion could move its memory.
    const FrameView view{out.data(), window, scene.border};
    forEachChild(scene, scratch, [&](bool visible, const Rect& place, const PixelBuffer& drawn) {
        if (!visible) return;
        const Rect over = intersect(in, place);
        if (over.isEmpty()) return;
        view.copy({over.left, over.top}, drawn,
                  {over.left - place.left, over.top - place.top, over.right - place.left, over.bottom - place.top});
    });
    return out;
}

void FrameCompositor::refreshLayer(Layer& layer, bool visible, const Rect& place, const PixelBuffer& drawn,
                                   std::vector<Rect>& damage) {
    if (!visible) {
        // Reported once, when the child disappears; a child that stays hidden costs nothing.
        if (layer.shown) damage.push_back(layer.place);
        layer.shown = false;
        return;
    }
    if (layer.shown && layer.place == place && layer.pixels == drawn) return;
    // A moved child damages both places: the old one to bring back what lay beneath, the new one
    // to show it.
    if (layer.shown) damage.push_back(layer.place);
    damage.push_back(place);
    layer.shown = true;
    layer.place = place;
    // A copy is needed because `drawn` is the scratch buffer, which the next child overwrites.
    layer.pixels = drawn;
}

}  // namespace marlwick
