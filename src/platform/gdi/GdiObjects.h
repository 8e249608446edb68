#pragma once
// What the handles stand for. Internal to the drawing calls.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/raster/PixelBuffer.h"
#include "platform/text/FontDesc.h"
#include "platform/text/SizedFace.h"
#include "platform/text/TextMetrics.h"

namespace marlwick {

enum class ObjectKind : uint8_t { None = 0, Pen = 1, Brush = 2, Bitmap = 3, Font = 4, Dc = 5 };

struct PenObject {
    int32_t style = PS_SOLID;
    int32_t width = 1;  // in pixels, at least 1
    uint32_t pixel = 0;
};

struct BrushObject {
    bool hollow = false;  // NULL_BRUSH: paints nothing
    uint32_t pixel = 0;
};

struct BitmapObject {
    PixelBuffer pixels;
    uint64_t selectedInto = 0;  // the memory DC holding it, 0 for none
};

struct FontObject {
    FontDesc desc;
    std::shared_ptr<text::SizedFace> face;
    TEXTMETRICA metrics;
};

// The part of a DC that SaveDC keeps and RestoreDC brings back.
struct DcState {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;           // memory DCs only
    COLORREF textColor = 0;   // black
    Point position;           // MoveToEx / LineTo
    Point viewportOrigin;     // added to every logical coordinate
    std::optional<Rect> clip; // device coordinates; narrows only
};

enum class DcKind : uint8_t { Window, Memory };

struct DcObject {
    DcKind kind = DcKind::Memory;
    // A window DC draws into a buffer it shares with its owner, at `origin`
    // within it and inside `windowClip` (the whole buffer when absent).
    std::shared_ptr<PixelBuffer> target;
    Point origin;
    std::optional<Rect> windowClip;
    DcState state;
    std::vector<DcState> saved;
};

}  // namespace marlwick
