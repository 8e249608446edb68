#include "platform/container/FrameCompositor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/controls/ListBox.h"
#include "platform/controls/ListBoxPainter.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollBarPainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool touches(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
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
    if (previous) SelectObject(dc, previous);
    if (hfont) DeleteObject(hfont);
    DeleteDC(dc);
    out = std::move(*target);
}

void copyRows(PixelBuffer& to, Point at, const PixelBuffer& from, const Rect& part) {
    const auto count = static_cast<std::size_t>(part.right - part.left) * sizeof(uint32_t);
    for (int32_t y = part.top; y < part.bottom; ++y)
        std::memcpy(to.row(at.y + y - part.top) + at.x, from.row(y) + part.left, count);
}

}  // namespace

void FrameCompositor::update(const Scene& scene) {
    const PixelBuffer& drawing = scene.drawing;
    const Rect client = drawing.bounds();
    std::vector<Rect> damage;
    if (m_frame.width() != scene.window.width || m_frame.height() != scene.window.height ||
        m_border != scene.border) {
        const auto frameColor = translateOleColor(0x80000000 | COLOR_WINDOWFRAME);
        m_frame.reset(scene.window.width, scene.window.height, frameColor ? colorToPixel(*frameColor) : 0);
        m_frame.takeDamage();
        m_border = scene.border;
        m_changed.clear();
        addChanged(m_frame.bounds());
        damage.push_back(client);
    }
    if (!scene.written.isEmpty()) damage.push_back(scene.written);

    const std::size_t layerCount = scene.bars.size() + scene.lists.size();
    if (m_layers.size() != layerCount) m_layers.assign(layerCount, Layer{});
    std::size_t i = 0;
    for (const ScrollBar* bar : scene.bars) {
        if (bar->Visible()) drawChild(m_scratch, *bar, scene.font, paintScrollBar);
        refreshLayer(m_layers[i++], bar->Visible(), bar->rect(), m_scratch, damage);
    }
    for (const ListBox* list : scene.lists) {
        if (list->Visible()) drawChild(m_scratch, *list, scene.font, paintListBox);
        refreshLayer(m_layers[i++], list->Visible(), list->rect(), m_scratch, damage);
    }

    for (const Rect& d : damage) {
        const Rect area = intersect(d, client);
        if (area.isEmpty()) continue;
        composeInto(drawing, area, scene.border);
    }
}

void FrameCompositor::refreshLayer(Layer& layer, bool visible, const Rect& place, const PixelBuffer& drawn,
                                   std::vector<Rect>& damage) {
    if (!visible) {
        if (layer.shown) damage.push_back(layer.place);
        layer.shown = false;
        return;
    }
    if (layer.shown && layer.place == place && layer.pixels == drawn) return;
    if (layer.shown) damage.push_back(layer.place);
    damage.push_back(place);
    layer.shown = true;
    layer.place = place;
    layer.pixels = drawn;
}

void FrameCompositor::composeInto(const PixelBuffer& drawing, const Rect& area, int32_t border) {
    // The frame's client area, where the drawing shows.
    const Rect inside = intersect(area, Rect{0, 0, m_frame.width() - 2 * border, m_frame.height() - 2 * border});
    if (inside.isEmpty()) return;
    copyRows(m_frame, {inside.left + border, inside.top + border}, drawing, inside);
    for (const Layer& layer : m_layers) {
        if (!layer.shown) continue;
        const Rect over = intersect(inside, layer.place);
        if (over.isEmpty()) continue;
        const Rect part{over.left - layer.place.left, over.top - layer.place.top, over.right - layer.place.left,
                        over.bottom - layer.place.top};
        copyRows(m_frame, {over.left + border, over.top + border}, layer.pixels, part);
    }
    addChanged(inside.translated(border, border));
}

void FrameCompositor::addChanged(const Rect& r) {
    // Touching rectangles become one, until none touches another: a paint's
    // damage and the children lying on it are mostly one area, and a
    // presenter copies each pixel once.
    Rect merged = r;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = m_changed.begin(); it != m_changed.end();) {
            if (touches(*it, merged)) {
                merged = unite(*it, merged);
                it = m_changed.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    m_changed.push_back(merged);
    if (m_changed.size() > kMaxRects) {
        Rect all;
        for (const Rect& c : m_changed) all = unite(all, c);
        m_changed.assign(1, all);
    }
}

std::vector<Rect> FrameCompositor::takeChanged() {
    std::vector<Rect> taken;
    taken.swap(m_changed);
    return taken;
}

}  // namespace marlwick
