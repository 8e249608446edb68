// Text on a DC: its font's metrics, DrawTextA and text extents.
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/gdi/DcAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/SystemColors.h"
#include "platform/text/TextDraw.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// A font without a face counts as no font, so callers may dereference face once this returns
// non-null.
FontObject* selectedFont(HandleTable& table, DcObject& dc) {
    auto* font = table.get<FontObject>(dc.state.font.value);
    return font && font->face ? font : nullptr;
}

// -1 reads up to the first NUL; any other negative count is no length.
std::optional<std::string_view> textOf(const char* text, int32_t count) {
    // Tested before the pointer, so a null text with a count of 0 is a valid empty string.
    if (count == 0) return std::string_view{};
    if (!text || count < -1) return std::nullopt;
    if (count == -1) return std::string_view(text, std::strlen(text));
    // An explicit count is taken at its word: NULs inside are kept, and the caller must supply
    // that many readable bytes.
    return std::string_view(text, static_cast<std::size_t>(count));
}

}  // namespace

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        FontObject* font = object ? selectedFont(table, *object) : nullptr;
        if (!font || !metrics) return FALSE;
        *metrics = font->metrics;
        return TRUE;
    });
}

int32_t DrawTextA(HDC dc, const char* text, int32_t count, RECT* rect, uint32_t format) {
    return guarded(0, [&] {
        // The text is measured before the lock is taken, so a long strlen doesn't hold up other
        // users of the handle table.
        const std::optional<std::string_view> chars = textOf(text, count);
        if (!chars || !rect) return 0;
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        FontObject* font = object ? selectedFont(table, *object) : nullptr;
        if (!font) return 0;
        // The style only borrows the font's face, so the lock must stay held until drawText has
        // returned.
        const text::TextStyle style{font->face.get(), font->metrics, colorToPixel(object->state.textColor)};
        // Rectangles are in logical coordinates, as the raster's are.
        return text::drawText(rasterOf(table, *object), style, *chars, *rect, format).value_or(0);
    });
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int32_t count, SIZE* size) {
    return guarded(FALSE, [&] {
        // Unlike DrawTextA, this call refuses -1, which textOf would read as NUL-terminated.
        if (count < 0) return FALSE;
        const std::optional<std::string_view> chars = textOf(text, count);
        if (!chars || !size) return FALSE;
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        FontObject* font = object ? selectedFont(table, *object) : nullptr;
        if (!font) return FALSE;
        const int64_t width = text::textWidth(*font->face, *chars);
        // The width is computed in 64 bits, and one that doesn't fit the SIZE fails the call
        // instead of being cut off. The height is the font's line height, even for empty text.
        if (width > std::numeric_limits<int32_t>::max()) return FALSE;
        *size = {static_cast<int32_t>(width), font->metrics.tmHeight};
        return TRUE;
    });
}

}  // namespace marlwick
