#pragma once
// The value types and constants of the drawing calls, named and numbered as the
// control passes them.
//
// Handles are opaque 64-bit values that carry their object's kind, a slot and a
// generation, so a handle of the wrong kind, a stale one (its object deleted)
// or a made-up one is recognised and fails the call that gets it. HPEN, HBRUSH,
// HBITMAP and HFONT convert to HGDIOBJ implicitly and back only explicitly
// (static_cast), as the usual C casts around SelectObject do.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/Geometry.h"
#include "platform/text/TextFormat.h"

namespace marlwick {

using BOOL = int32_t;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using RECT = Rect;
using POINT = Point;
using SIZE = Size;

// A colour as the calls take it: 0x00BBGGRR. The top byte is ignored.
using COLORREF = uint32_t;
// A colour as the control stores it: a COLORREF, or with the high bit set a
// system colour index (see SystemColors.h).
using OLE_COLOR = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

namespace gdi_detail {
struct ObjTag {};
struct PenTag {};
struct BrushTag {};
struct BitmapTag {};
struct FontTag {};
struct DcTag {};
struct InstanceTag {};
template <class Tag>
inline constexpr bool kIsObject = std::is_same_v<Tag, PenTag> || std::is_same_v<Tag, BrushTag> ||
                                  std::is_same_v<Tag, BitmapTag> || std::is_same_v<Tag, FontTag>;
}  // namespace gdi_detail

template <class Tag>
struct Handle {
    uint64_t value = 0;

    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(uint64_t v) : value(v) {}

    // A pen, brush, bitmap or font handle widens to HGDIOBJ...
    template <class Other>
        requires(std::is_same_v<Tag, gdi_detail::ObjTag> && gdi_detail::kIsObject<Other>)
    constexpr Handle(Handle<Other> other) : value(other.value) {}
    // ... and narrows back only when asked to.
    template <class Other>
        requires(std::is_same_v<Other, gdi_detail::ObjTag> && gdi_detail::kIsObject<Tag>)
    constexpr explicit Handle(Handle<Other> other) : value(other.value) {}

    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

using HGDIOBJ = Handle<gdi_detail::ObjTag>;
using HANDLE = HGDIOBJ;
using HPEN = Handle<gdi_detail::PenTag>;
using HBRUSH = Handle<gdi_detail::BrushTag>;
using HBITMAP = Handle<gdi_detail::BitmapTag>;
using HFONT = Handle<gdi_detail::FontTag>;
using HDC = Handle<gdi_detail::DcTag>;
using HINSTANCE = Handle<gdi_detail::InstanceTag>;

// --- Stock objects (GetStockObject) -----------------------------------------
inline constexpr int32_t WHITE_BRUSH = 0;
inline constexpr int32_t LTGRAY_BRUSH = 1;
inline constexpr int32_t GRAY_BRUSH = 2;
inline constexpr int32_t DKGRAY_BRUSH = 3;
inline constexpr int32_t BLACK_BRUSH = 4;
inline constexpr int32_t NULL_BRUSH = 5;
inline constexpr int32_t HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int32_t WHITE_PEN = 6;
inline constexpr int32_t BLACK_PEN = 7;
inline constexpr int32_t NULL_PEN = 8;
inline constexpr int32_t SYSTEM_FONT = 13;
inline constexpr int32_t DEFAULT_GUI_FONT = 17;

// --- Pen styles (CreatePen) -------------------------------------------------
inline constexpr int32_t PS_SOLID = 0;
inline constexpr int32_t PS_NULL = 5;
inline constexpr int32_t PS_INSIDEFRAME = 6;

// --- Raster operations (BitBlt) ---------------------------------------------
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

// --- Images (LoadImageA) ----------------------------------------------------
inline constexpr uint32_t IMAGE_BITMAP = 0;
inline constexpr uint32_t LR_DEFAULTCOLOR = 0x0000;
inline constexpr uint32_t LR_LOADFROMFILE = 0x0010;
inline constexpr uint32_t LR_DEFAULTSIZE = 0x0040;
inline constexpr uint32_t LR_CREATEDIBSECTION = 0x2000;

// --- Edges (DrawEdge) -------------------------------------------------------
inline constexpr uint32_t BDR_RAISEDOUTER = 0x0001;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x0002;
inline constexpr uint32_t BDR_RAISEDINNER = 0x0004;
inline constexpr uint32_t BDR_SUNKENINNER = 0x0008;
inline constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

inline constexpr uint32_t BF_LEFT = 0x0001;
inline constexpr uint32_t BF_TOP = 0x0002;
inline constexpr uint32_t BF_RIGHT = 0x0004;
inline constexpr uint32_t BF_BOTTOM = 0x0008;
inline constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr uint32_t BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr uint32_t BF_MIDDLE = 0x0800;
inline constexpr uint32_t BF_SOFT = 0x1000;
inline constexpr uint32_t BF_ADJUST = 0x2000;
inline constexpr uint32_t BF_FLAT = 0x4000;
inline constexpr uint32_t BF_MONO = 0x8000;

// --- Text (DrawTextA): the DT_ flags, in platform/text/TextFormat.h ------

// --- Clip results (IntersectClipRect) ---------------------------------------
inline constexpr int32_t RGN_ERROR = 0;
inline constexpr int32_t NULLREGION = 1;
inline constexpr int32_t SIMPLEREGION = 2;

// --- Font weights -----------------------------------------------------------
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;

}  // namespace marlwick
