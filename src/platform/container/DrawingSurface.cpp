/*
 * Holds one pixel buffer, one device context onto it and the font selected there, and keeps them
 * in step with the stored colours, font and back style. The DC is made once, in the constructor,
 * and resize resets the same buffer, so the handle stays the same across sizes. The setters test a
 * value before they store it, and a new back colour reaches the pixels only at the next erase or
 * resize.
 */
#include "platform/container/DrawingSurface.h"

#include <algorithm>

#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

// fill passes its colour on unchecked, so one that does not translate paints the fallback instead
// of failing.
uint32_t pixelOf(OLE_COLOR color, uint32_t fallback) {
    const auto rgb = translateOleColor(color);
    return rgb ? colorToPixel(*rgb) : fallback;
}

}  // namespace

// Client sizes a pixel buffer can hold: each side at most kMaxSide, and the
// area within kMaxPixels.
Size DrawingSurface::fitSize(int32_t width, int32_t height) {
    width = std::clamp(width, 0, PixelBuffer::kMaxSide);
    height = std::clamp(height, 0, PixelBuffer::kMaxSide);
    // The width is kept and the height gives way, rounded down so the area stays within the limit.
    // If the limit were 100 pixels, 30 by 10 would become 30 by 3.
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
    // Run through the setter because the new DC does not have the default text colour yet.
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
    // The new font replaces the old one in the DC before the old one is deleted, so the DC never
    // holds a deleted font.
    SelectObject(m_dc, created);
    if (m_font) DeleteObject(m_font);
    m_font = created;
    m_fontDesc = font;
    // Runs last, so a callback that measures with the DC or asks for font() gets the new font.
    if (onFontChanged) onFontChanged();
    return true;
}

}  // namespace marlwick
