// Creating and deleting device contexts, and their state stack.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/DcAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// Only fills in the handles and counts nothing; addDc takes the selection counts. A window DC's
// bitmap stays null, which retain and release skip because a null handle finds no slot.
DcState freshState(HandleTable& table, DcKind kind) {
    DcState state;
    state.pen = HPEN(HGDIOBJ(table.stock(BLACK_PEN)));
    state.brush = HBRUSH(HGDIOBJ(table.stock(WHITE_BRUSH)));
    state.font = HFONT(HGDIOBJ(table.stock(SYSTEM_FONT)));
    if (kind == DcKind::Memory) state.bitmap = HBITMAP(HGDIOBJ(table.defaultBitmap()));
    return state;
}

// The state is copied out first because `dc` is moved into the table. If the table is full, add
// returns 0 and the counts just taken are given back, so a failed creation leaves none behind.
HDC addDc(HandleTable& table, DcObject dc) {
    const DcState state = dc.state;
    retainState(table, state);
    const uint64_t handle = table.add(std::move(dc));
    if (handle == 0) releaseState(table, state);
    return HDC(handle);
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    return guarded(HDC{}, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        // A null `dc` is accepted, but a non-null one that does not resolve to a DC fails the
        // call.
        if (dc && !table.get<DcObject>(dc.value)) return HDC{};
        DcObject memory;
        memory.kind = DcKind::Memory;
        memory.state = freshState(table, DcKind::Memory);
        return addDc(table, std::move(memory));
    });
}

HDC CreateBufferDC(std::shared_ptr<PixelBuffer> target, Point origin, std::optional<Rect> clip) {
    return guarded(HDC{}, [&] {
        if (!target) return HDC{};
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        DcObject window;
        window.kind = DcKind::Window;
        window.target = std::move(target);
        window.origin = origin;
        window.windowClip = clip;
        window.state = freshState(table, DcKind::Window);
        return addDc(table, std::move(window));
    });
}

BOOL DeleteDC(HDC dc) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        if (!object) return FALSE;
        // Each saved state holds counts of its own, so a pen that is current and also in two saved
        // states is released three times. This has to precede remove, which destroys the object
        // being read here.
        releaseState(table, object->state);
        for (const DcState& saved : object->saved) releaseState(table, saved);
        table.remove(dc.value);
        return TRUE;
    });
}

int32_t SaveDC(HDC dc) {
    return guarded(0, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        // The bound keeps the returned depth within int32_t: the last accepted push returns
        // 0x7FFFFFFE.
        if (!object || object->saved.size() >= 0x7FFFFFFE) return 0;
        object->saved.push_back(object->state);
        // The current state and its saved copy now each count the same selections, so replacing a
        // pen afterwards cannot free the one the saved state needs. Retaining after push_back
        // means a failed allocation leaves the counts unchanged.
        retainState(table, object->state);
        return static_cast<int32_t>(object->saved.size());
    });
}

BOOL RestoreDC(HDC dc, int32_t saved) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        if (!object) return FALSE;
        const auto depth = static_cast<int64_t>(object->saved.size());
        // With depth 3, -1 gives level 3 and -3 gives level 1, while -4 and 0 both give level 0
        // and are refused before anything is changed.
        const int64_t level = saved < 0 ? depth + 1 + saved : saved;
        if (level < 1 || level > depth) return FALSE;
        // Drops the states above the target along with their counts. Restoring level 1 from depth
        // 3 discards two, leaving the wanted state at the back.
        while (static_cast<int64_t>(object->saved.size()) > level) {
            releaseState(table, object->saved.back());
            object->saved.pop_back();
        }
        // No retain follows, since the saved entry's counts pass to the current state. An object
        // held by both states keeps a nonzero count throughout, so a bitmap stays marked as
        // selected into this DC.
        releaseState(table, object->state);
        object->state = object->saved.back();  // its selections move with it
        object->saved.pop_back();
        return TRUE;
    });
}

int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return guarded(RGN_ERROR, [&] {
        auto lock = HandleTable::lock();
        HandleTable& table = HandleTable::instance();
        auto* object = table.get<DcObject>(dc.value);
        if (!object) return RGN_ERROR;
        // Device coordinates of the new limit, held to the 32-bit range.
        const auto clampDevice = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        // The sums are made in 64 bits, so right = INT32_MAX with an origin of 10 is held at
        // INT32_MAX and does not wrap to a negative edge.
        const Rect limit{clampDevice(deviceX(*object, left)), clampDevice(deviceY(*object, top)),
                         clampDevice(deviceX(*object, right)), clampDevice(deviceY(*object, bottom))};
        object->state.clip = object->state.clip ? intersect(*object->state.clip, limit) : limit;
        // The answer covers the buffer bounds and window clip too, so a non-empty limit lying
        // outside the buffer still reports NULLREGION. The narrowed clip stays in force either
        // way.
        return rasterOf(table, *object).isEmpty() ? NULLREGION : SIMPLEREGION;
    });
}

BOOL SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous) {
    return guarded(FALSE, [&] {
        auto lock = HandleTable::lock();
        auto* object = HandleTable::instance().get<DcObject>(dc.value);
        if (!object) return FALSE;
        if (previous) *previous = object->state.viewportOrigin;
        // Replaces the origin and does not add to it. An existing clip stays where it is, being
        // held in device coordinates.
        object->state.viewportOrigin = {x, y};
        return TRUE;
    });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return guarded(CLR_INVALID, [&] {
        auto lock = HandleTable::lock();
        auto* object = HandleTable::instance().get<DcObject>(dc.value);
        if (!object) return CLR_INVALID;
        const COLORREF previous = object->state.textColor;
        // Masking the top byte keeps a stored colour distinct from CLR_INVALID: 0xFFFFFFFF is kept
        // as 0x00FFFFFF.
        object->state.textColor = color & 0xFFFFFF;
        return previous;
    });
}

COLORREF GetTextColor(HDC dc) {
    return guarded(CLR_INVALID, [&] {
        auto lock = HandleTable::lock();
        auto* object = HandleTable::instance().get<DcObject>(dc.value);
        return object ? object->state.textColor : CLR_INVALID;
    });
}

}  // namespace marlwick
