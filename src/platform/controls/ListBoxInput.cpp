// A list box's input: the mouse on its rows and on its own scroll bar, the
// keys that move the selection, typed characters and the wheel.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/controls/ListBox.h"
#include "platform/window/WindowSystem.h"

namespace marlwick {
namespace {

constexpr int32_t kRepeatTimer = 1;
constexpr int64_t kWheelRowsPerNotch = 3;
constexpr int64_t kWheelNotch = 120;

// The pixel a mouse position falls in; a position that is not a number
// falls outside every list.
int32_t pixelOf(float v) {
    // The conversion to an integer is undefined for a value that is not a number, so it is handled
    // before the cast.
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    // Rounding down puts -0.5 in pixel -1, outside the list, where a plain cast would give pixel
    // 0. The clamp keeps the cast within int32_t.
    return static_cast<int32_t>(std::clamp(std::floor(static_cast<double>(v)), -1e9, 1e9));
}

Point pointOf(const MouseInput& in) { return {pixelOf(in.x), pixelOf(in.y)}; }

// Folds only A to Z; other bytes are compared as they are.
char foldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// --- Mouse ----------------------------------------------------------------------

void ListBox::onMouseDown(const MouseInput& in) {
    if (in.button != kLeftButton) return;
    // Ends a repeat still running while m_drag says so, before a new press overwrites it.
    stopDrag();
    m_pointer = pointOf(in);
    const ListBoxGeometry geo = geometry();
    const ListHit hit = geo.hit(m_pointer);
    switch (hit.part) {
        case ListPart::Item:
            // Set before select, whose click handler may change the list; nothing here may run
            // after it.
            m_drag = Drag::Selecting;
            select(hit.item);
            return;
        case ListPart::Empty: m_drag = Drag::Selecting; return;
        case ListPart::Thumb:
            m_drag = Drag::Thumb;
            // Keeps the thumb from jumping to the pointer: a press at 45 on a thumb whose top is
            // at 40 stores 5, and a move to 50 then asks for a top edge of 45.
            m_grab = m_pointer.y - geo.barPartRect(ListPart::Thumb).top;
            return;
        case ListPart::LineUp:
        case ListPart::PageUp:
        case ListPart::PageDown:
        case ListPart::LineDown:
            m_drag = Drag::Repeating;
            m_repeatPart = hit.part;
            workBar(hit.part);
            if (system()) system()->setTimer(*this, kRepeatTimer, kRepeatDelayMs);
            return;
        case ListPart::None: return;
    }
}

bool ListBox::takesDoubleClicks() const {
    // Judged by the last position stored by a left press or a move with the button held.
    switch (geometry().hit(m_pointer).part) {
        case ListPart::Thumb:
        case ListPart::LineUp:
        case ListPart::PageUp:
        case ListPart::PageDown:
        case ListPart::LineDown: return false;
        default: return true;
    }
}

void ListBox::onMouseMove(const MouseInput& in) {
    // Here the button field is tested as a set of held buttons, while a press compares it with a
    // single one.
    if ((in.button & kLeftButton) == 0) {
        stopDrag();  // the release went elsewhere
        return;
    }
    m_pointer = pointOf(in);
    switch (m_drag) {
        case Drag::Selecting: {
            // There is no timer in this mode: outside the rows, the selection advances by one item
            // for each move received, not while the pointer rests.
            const int32_t target = dragTarget(m_pointer);
            if (target >= 0) select(target);
            return;
        }
        case Drag::Thumb: {
            const ListBoxGeometry geo = geometry();
            const int32_t edge = m_pointer.y - m_grab;
            // A thumb not moved leaves the top as it is: several top indices
            // can share one thumb position.
            if (edge != geo.barPartRect(ListPart::Thumb).top) TopIndex(geo.topIndexForThumb(edge));
            return;
        }
        case Drag::Repeating:  // the timer looks at the pointer
        case Drag::None: return;
    }
}

void ListBox::onMouseUp(const MouseInput& in) {
    if (in.button == kLeftButton) stopDrag();
}

void ListBox::onTimer(int32_t id) {
    if (id != kRepeatTimer) return;
    if (m_drag != Drag::Repeating || !reachable()) {
        stopDrag();
        return;
    }
    // The track repeats until the thumb reaches the pointer.
    if (geometry().hit(m_pointer).part == m_repeatPart) workBar(m_repeatPart);
    if (system()) system()->setTimer(*this, kRepeatTimer, kRepeatIntervalMs);
}

void ListBox::stopDrag() {
    // m_drag must be read before it is reset, since only a repeating press has a timer to stop.
    if (m_drag == Drag::Repeating && system()) system()->killTimer(*this, kRepeatTimer);
    m_drag = Drag::None;
    m_repeatPart = ListPart::None;
}

int32_t ListBox::dragTarget(Point p) const {
    const ListBoxGeometry geo = geometry();
    // Without this, a pointer above the rows of an empty list would yield item 0, which does not
    // exist.
    if (geo.count() == 0) return -1;
    const Rect area = geo.itemArea();
    // The item just outside the rows is chosen, and select then scrolls by one to show it. With
    // top index 5 and a page of 8, a pointer below gives item 13 and the top becomes 6.
    if (p.y < area.top) return std::max(geo.topIndex() - 1, 0);
    if (p.y >= area.bottom)
        return static_cast<int32_t>(std::min<int64_t>(int64_t{geo.topIndex()} + geo.pageRows(), geo.count() - 1));
    // Taking the area's left edge ignores how far the pointer has strayed sideways, so the row
    // alone decides.
    const ListHit hit = geo.hit(Point{area.left, p.y});
    return hit.part == ListPart::Item ? hit.item : -1;
}

void ListBox::workBar(ListPart part) {
    const int32_t page = geometry().pageRows();
    switch (part) {
        case ListPart::LineUp: scrollBy(-1); break;
        case ListPart::LineDown: scrollBy(1); break;
        case ListPart::PageUp: scrollBy(-page); break;
        case ListPart::PageDown: scrollBy(page); break;
        default: break;
    }
}

void ListBox::scrollBy(int64_t rows) {
    const int64_t top = int64_t{TopIndex()} + rows;
    // Clamped here so that the cast cannot overflow; the setter then applies the real upper limit.
    TopIndex(static_cast<int32_t>(std::clamp<int64_t>(top, 0, std::numeric_limits<int32_t>::max())));
}

// --- Keys -----------------------------------------------------------------------

void ListBox::onKeyDown(int16_t keyCode, int16_t shift) {
    if (m_listener && m_listener->onListKeyDown(*this, keyCode, shift)) return;
    moveByKey(keyCode);
}

bool ListBox::moveByKey(int16_t keyCode) {
    switch (keyCode) {
        case kKeyUp:
        case kKeyLeft: moveSelection(-1); return true;
        case kKeyDown:
        case kKeyRight: moveSelection(1); return true;
        case kKeyPageUp: moveSelection(-geometry().pageRows()); return true;
        case kKeyPageDown: moveSelection(geometry().pageRows()); return true;
        case kKeyHome:
            if (!m_items.empty()) select(0);
            return true;
        case kKeyEnd:
            if (!m_items.empty()) select(ListCount() - 1);
            return true;
        default: return false;
    }
}

void ListBox::moveSelection(int64_t delta) {
    if (m_items.empty()) return;
    // No selection is -1, so one step down gives 0, one step up gives -2 and is raised to 0, and a
    // page of 8 gives 7.
    const int64_t target = std::clamp<int64_t>(int64_t{m_listIndex} + delta, 0, ListCount() - 1);
    select(static_cast<int32_t>(target));
}

void ListBox::keyPress(int16_t& keyAscii) {
    if (m_listener && m_listener->onListCharacter(*this, keyAscii)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii >= 32 && keyAscii <= 126) {
        const char typed = static_cast<char>(keyAscii);
        const int32_t found = findByPrefix(std::string_view(&typed, 1), m_listIndex + 1);
        if (found >= 0) {
            keyAscii = 0;
            select(found);
            return;
        }
    }
    if (m_listener) m_listener->onListKeyPress(*this, keyAscii);
}

int32_t ListBox::findByPrefix(std::string_view prefix, int32_t from) const {
    const int64_t count = ListCount();
    const int64_t start = std::max<int64_t>(from, 0);
    for (int64_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>((start + k) % count);
        const std::string& text = m_items[i].text;
        if (text.size() < prefix.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < prefix.size() && same; ++c) same = foldCase(text[c]) == foldCase(prefix[c]);
        if (same) return static_cast<int32_t>(i);
    }
    return -1;
}

// --- Wheel ----------------------------------------------------------------------

void ListBox::onWheel(int32_t rotation) {
    // The rest is kept in rows times 120 to lose no fraction. A turn of 30 adds 90 and scrolls
    // nothing; a second makes 180, which scrolls one row and leaves 60. Division truncates towards
    // zero, so turns the other way add up alike.
    m_wheelRest += int64_t{rotation} * kWheelRowsPerNotch;
    const int64_t rows = m_wheelRest / kWheelNotch;
    m_wheelRest -= rows * kWheelNotch;
    if (rows != 0) scrollBy(-rows);
}

}  // namespace marlwick
