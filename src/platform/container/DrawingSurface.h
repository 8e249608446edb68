#pragma once
// The control surface's pixels and device context: a buffer of the client
// size, a window DC onto it with the surface's font and text colour selected,
// and erasing to the background colour. Containers (headless or windowed)
// own one and composite the child windows over it for display
// (FrameCompositor).
#include <functional>
#include <memory>

#include "platform/container/Appearance.h"
#include "platform/gdi/Gdi.h"
#include "platform/raster/PixelBuffer.h"
#include "platform/text/FontDesc.h"

namespace marlwick {

class DrawingSurface {
public:
    // Sizes beyond what a pixel buffer may hold are clamped to its limits.
    DrawingSurface(int32_t width, int32_t height);
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    HDC dc() const { return m_dc; }
    const PixelBuffer& pixels() const { return *m_pixels; }
    // What was drawn since last taken (see PixelBuffer's damage).
    Rect takeDamage() { return m_pixels->takeDamage(); }
    int32_t width() const { return m_pixels->width(); }
    int32_t height() const { return m_pixels->height(); }

    // The size a surface of this size gets: each side and the area within
    // what a pixel buffer may hold.
    static Size fitSize(int32_t width, int32_t height);

    void resize(int32_t width, int32_t height);
    // Fills the whole surface with the background colour; a transparent
    // surface is left as it is, showing what was painted beneath it.
    void erase();
    // Fills the whole surface with a colour: what a parent paints beneath a
    // transparent surface before it is erased.
    void fill(OLE_COLOR color);

    OLE_COLOR backColor() const { return m_backColor; }
    // False for a colour that does not translate: nothing changes then.
    bool setBackColor(OLE_COLOR color);
    // kBackOpaque or kBackTransparent; false, changing nothing, for another.
    int16_t backStyle() const { return m_backStyle; }
    bool setBackStyle(int16_t style);
    OLE_COLOR foreColor() const { return m_foreColor; }
    // Also the text colour of the DC. False for a colour that does not
    // translate (an unknown system colour): nothing changes then.
    bool setForeColor(OLE_COLOR color);
    const FontDesc& font() const { return m_fontDesc; }
    // Selects the font into the DC. False when no face can be found for it:
    // the previous font stays.
    bool setFont(const FontDesc& font);
    // Called after every change of the font, for what is measured by it.
    std::function<void()> onFontChanged;

private:
    std::shared_ptr<PixelBuffer> m_pixels;
    HDC m_dc;
    HFONT m_font;
    FontDesc m_fontDesc;
    OLE_COLOR m_backColor = kDefaultBackColor;
    OLE_COLOR m_foreColor = kDefaultForeColor;
    int16_t m_backStyle = kBackOpaque;
};

}  // namespace marlwick
