// A scroll bar worked by a person: arrows and track pressed and held, the
// thumb dragged, keys.
#include <algorithm>
#include <cmath>

#include "platform/controls/ScrollBar.h"
#include "platform/window/WindowSystem.h"

namespace marlwick {
namespace {

// The pixel a pointer position lies in. A position past 32 bits is taken as
// the farthest pixel that way, and one that is not a number as a pixel on no
// part.
int32_t pixelOf(float v) {
    // Converting a NaN to an integer is undefined, so it is caught before the cast.
    if (std::isnan(v)) return INT32_MIN;
    // Floor, not truncation: -0.5 must become -1, just outside the bar, and not pixel 0. The work
    // is in double because a float cannot hold INT32_MAX exactly.
    const double floored = std::floor(static_cast<double>(v));
    return static_cast<int32_t>(std::clamp(floored, double{INT32_MIN}, double{INT32_MAX}));
}

Point pointOf(const MouseInput& input) { return {pixelOf(input.x), pixelOf(input.y)}; }

}  // namespace

bool ScrollBar::held() const {
    // A bar with no window system has no capture to lose, so its press lasts until endPress.
    return m_press.part != ScrollPart::None && (!system() || system()->capture() == this);
}

void ScrollBar::endPress() {
    if (system()) system()->killTimer(*this, kRepeatTimer);
    // Also clears `repeating`, so the next press waits the long first delay again.
    m_press = {};
}

void ScrollBar::onMouseDown(const MouseInput& input) {
    if (input.button != kLeftButton) return;
    endPress();  // whatever a press that lost the mouse left behind
    const Point p = pointOf(input);
    // Asked before m_press.part is set, so the thumb is hit where the value puts it.
    const ScrollPart part = partAt(p);
    if (part == ScrollPart::None) return;
    m_press.part = part;
    m_press.pointer = p;
    if (part == ScrollPart::Thumb) {
        const int64_t start = axis().thumbStart;
        // Keeping this distance stops the thumb from jumping its start to the pointer when the
        // drag begins.
        m_press.grab = along(p) - start;
        m_press.thumbStart = start;
        return;
    }
    if (system()) system()->setTimer(*this, kRepeatTimer, kFirstRepeatMs);
    // Comes last because it can run the owner's onChange; the press and its timer are fully set up
    // by then.
    stepFor(part);
}

void ScrollBar::onMouseMove(const MouseInput& input) {
    if (m_press.part == ScrollPart::None) return;
    if (!held()) {
        endPress();
        return;
    }
    m_press.pointer = pointOf(input);
    // Left unclamped here and clamped when read, so a pointer that overshoots the track and comes
    // back meets the thumb at the same grab point.
    if (m_press.part == ScrollPart::Thumb) m_press.thumbStart = along(m_press.pointer) - m_press.grab;
}

void ScrollBar::onMouseUp(const MouseInput& input) {
    if (input.button != kLeftButton || m_press.part == ScrollPart::None) return;
    bool moved = false;
    int32_t value = m_value;
    if (m_press.part == ScrollPart::Thumb) {
        m_press.thumbStart = along(pointOf(input)) - m_press.grab;
        const Axis a = axis();
        const int64_t start = draggedThumbStart(a);
        // Compares pixels, not values, since one pixel can stand for many values. With a range of
        // 32767 and a span of 46, value 100 lies at pixel 0 of the span, and converting that back
        // would give 0.
        moved = a.thumbLength > 0 && start != a.thumbStart;
        if (moved) value = valueAt(a, start);
    }
    // The press is over before the owner hears of the change.
    endPress();
    if (moved) setValue(value);
}

void ScrollBar::onTimer(int32_t id) {
    if (id != kRepeatTimer || !system()) return;
    if (!held()) {
        endPress();
        return;
    }
    if (!m_press.repeating) {
        m_press.repeating = true;
        system()->setTimer(*this, kRepeatTimer, kRepeatMs);
    }
    // Each page moves the thumb, so the part under the pointer is looked up again at every tick;
    // once it is the thumb or the far side of the track, paging stops.
    if (partAt(m_press.pointer) == m_press.part) stepFor(m_press.part);
}

void ScrollBar::onKeyDown(int16_t keyCode, int16_t /*shift*/) {
    switch (keyCode) {
        case kKeyUp:
        case kKeyLeft: stepFor(ScrollPart::DecrementButton); break;
        case kKeyDown:
        case kKeyRight: stepFor(ScrollPart::IncrementButton); break;
        case kKeyPageUp: stepFor(ScrollPart::TrackBefore); break;
        case kKeyPageDown: stepFor(ScrollPart::TrackAfter); break;
        // Holds for a reversed bar too, where m_min is the larger number.
        case kKeyHome: setValue(m_min); break;
        case kKeyEnd: setValue(m_max); break;
        default: break;
    }
}

ScrollPart ScrollBar::heldPart() const {
    // Tested first because a dragged thumb stays held even when the pointer has left it.
    if (dragging()) return ScrollPart::Thumb;
    if (!held()) return ScrollPart::None;
    return partAt(m_press.pointer) == m_press.part ? m_press.part : ScrollPart::None;
}

void ScrollBar::stepFor(ScrollPart part) {
    switch (part) {
        case ScrollPart::DecrementButton: moveTowardMax(-int64_t{m_smallChange}); break;
        case ScrollPart::IncrementButton: moveTowardMax(m_smallChange); break;
        case ScrollPart::TrackBefore: moveTowardMax(-int64_t{m_largeChange}); break;
        case ScrollPart::TrackAfter: moveTowardMax(m_largeChange); break;
        case ScrollPart::Thumb:
        case ScrollPart::None: break;
    }
}

void ScrollBar::moveTowardMax(int64_t delta) {
    const int64_t lo = std::min(m_min, m_max);
    const int64_t hi = std::max(m_min, m_max);
    // In 64 bits, as a step from near the 32-bit limits would overflow before the clamp. With Min
    // 100, Max 0 and value 50, a delta of 10 gives 40, which is nearer Max.
    const int64_t target = int64_t{m_value} + (m_min <= m_max ? delta : -delta);
    setValue(static_cast<int32_t>(std::clamp(target, lo, hi)));
}

}  // namespace marlwick
