#include "platform/container/DrawingSurface.h"

#include <algorithm>

#include "platform/controls/ListBox.h"
#include "platform/controls/ListBoxPainter.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollBarPainter.h"
#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

uint32_t pixelOf(OLE_COLOR color, uint32_t fallback) {
    const auto rgb = translateOleColor(color);
    return rgb ? colorToPixel(*rgb) : fallback;
}

// Draws one child into `out` at its place, clipped to the surface.
template <class Child, class Paint>
void drawChild(const std::shared_ptr<PixelBuffer>& out, const Child& child, const FontDesc& font, Paint paint) {
    if (!child.Visible()) return;
    const HDC dc = CreateBufferDC(out, Point{child.Left(), child.Top()},
                                  Rect{child.Left(), child.Top(), child.Left() + child.Width(),
                                       child.Top() + child.Height()});
    const HFONT hfont = CreateFontIndirect(font);
    const HGDIOBJ previous = hfont ? SelectObject(dc, hfont) : HGDIOBJ{};
    paint(dc, child);
    if (previous) SelectObject(dc, previous);
    if (hfont) DeleteObject(hfont);
    DeleteDC(dc);
}

}  // namespace

// Client sizes a pixel buffer can hold: each side at most kMaxSide, and the
// area within kMaxPixels.
Size DrawingSurface::fitSize(int32_t width, int32_t height) {
    width = std::clamp(width, 0, PixelBuffer::kMaxSide);
    height = std::clamp(height, 0, PixelBuffer::kMaxSide);
    if (int64_t{width} * height > PixelBuffer::kMaxPixels && width > 0)
        height = static_cast<int32_t>(PixelBuffer::kMaxPixels / width);
    return {width, height};
}

DrawingSurface::DrawingSurface(int32_t width, int32_t height) : m_fontDesc(ambientFont()) {
    const auto [w, h] = fitSize(width, height);
    m_pixels = std::make_shared<PixelBuffer>(w, h, pixelOf(m_backColor, 0xC0C0C0));
    m_dc = CreateBufferDC(m_pixels);
    m_font = CreateFontIndirect(m_fontDesc);
    if (m_font) SelectObject(m_dc, m_font);
    setForeColor(m_foreColor);
}

DrawingSurface::~DrawingSurface() {
    DeleteDC(m_dc);  // releases the font from the DC
    if (m_font) DeleteObject(m_font);
}

void DrawingSurface::resize(int32_t width, int32_t height) {
    const auto [w, h] = fitSize(width, height);
    m_pixels->reset(w, h, pixelOf(m_backColor, 0xC0C0C0));
}

void DrawingSurface::erase() {
    if (m_backStyle == kBackTransparent) return;
    m_pixels->fill(pixelOf(m_backColor, 0xC0C0C0));
}

void DrawingSurface::fill(OLE_COLOR color) { m_pixels->fill(pixelOf(color, 0xC0C0C0)); }

bool DrawingSurface::setBackColor(OLE_COLOR color) {
    if (!acceptsColor(color)) return false;
    m_backColor = color;
    return true;
}

bool DrawingSurface::setBackStyle(int16_t style) {
    if (!acceptsBackStyle(style)) return false;
    m_backStyle = style;
    return true;
}

bool DrawingSurface::setForeColor(OLE_COLOR color) {
    const auto rgb = translateOleColor(color);
    if (!rgb) return false;
    m_foreColor = color;
    SetTextColor(m_dc, *rgb);
    return true;
}

bool DrawingSurface::setFont(const FontDesc& font) {
    if (!acceptsFont(font)) return false;
    const HFONT created = CreateFontIndirect(font);
    if (!created) return false;
    SelectObject(m_dc, created);
    if (m_font) DeleteObject(m_font);
    m_font = created;
    m_fontDesc = font;
    if (onFontChanged) onFontChanged();
    return true;
}

PixelBuffer DrawingSurface::composite(const ScrollBar* const* bars, int barCount, const ListBox* const* lists,
                                      int listCount) const {
    auto out = std::make_shared<PixelBuffer>(*m_pixels);
    for (int i = 0; i < barCount; ++i) drawChild(out, *bars[i], m_fontDesc, paintScrollBar);
    for (int i = 0; i < listCount; ++i) drawChild(out, *lists[i], m_fontDesc, paintListBox);
    return std::move(*out);
}

PixelBuffer withBorder(const PixelBuffer& client, Size window, int32_t border) {
    PixelBuffer out(window.width, window.height, pixelOf(0x80000000 | COLOR_WINDOWFRAME, 0));
    border = std::clamp(border, 0, PixelBuffer::kMaxSide);
    // The ring stays whole: the client shows only inside it.
    const int32_t width = std::clamp(window.width - 2 * border, 0, client.width());
    const int32_t height = std::clamp(window.height - 2 * border, 0, client.height());
    for (int32_t y = 0; y < height; ++y) std::copy(client.row(y), client.row(y) + width, out.row(border + y) + border);
    return out;
}

}  // namespace marlwick
