#pragma once
// System colours: the desktop's colour scheme, by index. An OLE_COLOR with its
// high bit set names one of them by the index in its low bits; any other
// OLE_COLOR is a plain COLORREF.
#include <cstdint>
#include <optional>

#include "platform/gdi/GdiTypes.h"

namespace marlwick {

inline constexpr int32_t COLOR_SCROLLBAR = 0;
inline constexpr int32_t COLOR_BACKGROUND = 1;
inline constexpr int32_t COLOR_ACTIVECAPTION = 2;
inline constexpr int32_t COLOR_INACTIVECAPTION = 3;
inline constexpr int32_t COLOR_MENU = 4;
inline constexpr int32_t COLOR_WINDOW = 5;
inline constexpr int32_t COLOR_WINDOWFRAME = 6;
inline constexpr int32_t COLOR_MENUTEXT = 7;
inline constexpr int32_t COLOR_WINDOWTEXT = 8;
inline constexpr int32_t COLOR_CAPTIONTEXT = 9;
inline constexpr int32_t COLOR_ACTIVEBORDER = 10;
inline constexpr int32_t COLOR_INACTIVEBORDER = 11;
inline constexpr int32_t COLOR_APPWORKSPACE = 12;
inline constexpr int32_t COLOR_HIGHLIGHT = 13;
inline constexpr int32_t COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int32_t COLOR_BTNFACE = 15;
inline constexpr int32_t COLOR_BTNSHADOW = 16;
inline constexpr int32_t COLOR_GRAYTEXT = 17;
inline constexpr int32_t COLOR_BTNTEXT = 18;
inline constexpr int32_t COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
inline constexpr int32_t COLOR_3DDKSHADOW = 21;
inline constexpr int32_t COLOR_3DLIGHT = 22;
inline constexpr int32_t COLOR_INFOTEXT = 23;
inline constexpr int32_t COLOR_INFOBK = 24;
inline constexpr int32_t COLOR_HOTLIGHT = 26;
inline constexpr int32_t COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int32_t COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int32_t COLOR_MENUHILIGHT = 29;
inline constexpr int32_t COLOR_MENUBAR = 30;

// The colour of a system colour index; black for an index the table lacks.
COLORREF GetSysColor(int32_t index);

// An OLE_COLOR as a COLORREF: a system colour looked up, a plain colour as it
// is. Nothing for an index the table lacks or a value whose top byte is
// neither 0 nor a system colour's.
std::optional<COLORREF> translateOleColor(OLE_COLOR color);

// A COLORREF as a pixel of a PixelBuffer (0x00RRGGBB), and back.
constexpr uint32_t colorToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF pixelToColor(uint32_t p) { return colorToPixel(p); }

}  // namespace marlwick
