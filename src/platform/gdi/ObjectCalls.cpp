// Creating, selecting and deleting pens, brushes, bitmaps and fonts.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/SystemColors.h"
#include "platform/text/ReportedMetrics.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// Swaps the DC state's handle for `object` and returns the previous one.
template <class H>
HGDIOBJ swapSelection(HandleTable& table, H& slot, HGDIOBJ object) {
    // Copied first, because `slot` is a reference into the DC state and is overwritten below.
    const HGDIOBJ previous = slot;
    // Retaining before releasing matters when the same object is selected again: its count goes
    // from 1 to 2 and back to 1, never touching 0.
    table.retain(object.value);
    slot = H(object);
    table.release(previous.value);
    return previous;
}

// Bitmaps go only into memory DCs, and a bitmap that is not stock belongs to one DC at a time,
// recorded in `selectedInto` as that DC's handle value, with 0 for none. Selecting it again into
// the same DC is allowed. Stock bitmaps skip the ownership rule and can be shared. The caller must
// already know that `object` is a live bitmap, since the pointer is not tested here.
HGDIOBJ selectBitmap(HandleTable& table, HDC dc, DcObject& dcObject, HGDIOBJ object) {
    if (dcObject.kind != DcKind::Memory) return nullptr;
    auto* bitmap = table.get<BitmapObject>(object.value);
    const bool stock = table.isStock(object.value);
    if (!stock && bitmap->selectedInto != 0 && bitmap->selectedInto != dc.value) return nullptr;
    if (!stock) bitmap->selectedInto = dc.value;
    return swapSelection(table, dcObject.state.bitmap, object);
}

}  // namespace

HGDIOBJ GetStockObject(int32_t object) {
    return guarded(HGDIOBJ{}, [&] {
        auto lock = HandleTable::lock();
        return HGDIOBJ(HandleTable::instance().stock(object));
    });
}

HPEN CreatePen(int32_t style, int32_t width, COLORREF color) {
    return guarded(HPEN{}, [&] {
        if (style != PS_SOLID && style != PS_INSIDEFRAME && style != PS_NULL) return HPEN{};
        if (width < 0) return HPEN{};
        auto lock = HandleTable::lock();
        // Width 0 is stored as 1, so a pen made here always has a width of at least one.
        return HPEN(HandleTable::instance().add(PenObject{style, width == 0 ? 1 : width, colorToPixel(color)}));
    });
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return guarded(HBRUSH{}, [&] {
        auto lock = HandleTable::lock();
        return HBRUSH(HandleTable::instance().add(BrushObject{false, colorToPixel(color)}));
    });
}

HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height) {
    return guarded(HBITMAP{}, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        // The DC only has to be a live one; its kind and contents do not affect the bitmap, which
        // starts out black. Sizes above the PixelBuffer limits raise a fault in its constructor.
        if (!table.get<DcObject>(dc.value) || width < 1 || height < 1) return HBITMAP{};
        return HBITMAP(table.add(BitmapObject{PixelBuffer(width, height, 0x000000), 0}));
    });
}

HFONT CreateFontIndirect(const FontDesc& font) {
    return guarded(HFONT{}, [&] {
        auto lock = HandleTable::lock();
        auto face = text::SizedFace::forFont(font);
        if (!face) return HFONT{};
        // The metrics have to be worked out before the next line, which moves `face` into the font
        // object and leaves it empty.
        const TEXTMETRICA metrics = text::reportedMetrics(font, face->metrics());
        return HFONT(HandleTable::instance().add(FontObject{font, std::move(face), metrics}));
    });
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return guarded(HGDIOBJ{}, [&]() -> HGDIOBJ {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* dcObject = table.get<DcObject>(dc.value);
        if (!dcObject) return nullptr;
        DcState& state = dcObject->state;
        // The object's kind picks which handle of the DC state is swapped. A stale or unknown
        // handle has kind None and changes nothing. Bitmaps take a separate path because they
        // carry the extra ownership rule.
        switch (table.kindOf(object.value)) {
            case ObjectKind::Pen: return swapSelection(table, state.pen, object);
            case ObjectKind::Brush: return swapSelection(table, state.brush, object);
            case ObjectKind::Font: return swapSelection(table, state.font, object);
            case ObjectKind::Bitmap: return selectBitmap(table, dc, *dcObject, object);
            case ObjectKind::Dc:
            case ObjectKind::None: return nullptr;
        }
        return nullptr;
    });
}

BOOL DeleteObject(HGDIOBJ object) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        const ObjectKind kind = table.kindOf(object.value);
        // The order of these tests decides the answer. Dead handles and DCs fail first; stock
        // objects then report success but stay in the table; an object still held by a current or
        // saved DC state is refused, so no state is left with a handle to a removed object.
        if (kind == ObjectKind::None || kind == ObjectKind::Dc) return FALSE;
        if (table.isStock(object.value)) return TRUE;
        if (table.selections(object.value) > 0) return FALSE;
        table.remove(object.value);
        return TRUE;
    });
}

GdiLiveCounts gdiLiveCounts() {
    return guarded(GdiLiveCounts{}, [] {
        auto lock = HandleTable::lock();
        return HandleTable::instance().liveCounts();
    });
}

std::optional<PixelBuffer> bitmapPixels(HBITMAP bitmap) {
    return guarded(std::optional<PixelBuffer>{}, [&]() -> std::optional<PixelBuffer> {
        auto lock = HandleTable::lock();
        auto* object = HandleTable::instance().get<BitmapObject>(bitmap.value);
        if (!object) return std::nullopt;
        // The pixels are copied out while the lock is held, so later drawing into the bitmap does
        // not change what the caller received.
        return object->pixels;
    });
}

}  // namespace marlwick
