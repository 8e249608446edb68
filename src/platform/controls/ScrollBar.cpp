#include "platform/controls/ScrollBar.h"

#include <algorithm>

#include "support/Fault.h"

namespace marlwick {

// Designed thickness: a vertical bar is 18 wide, a horizontal one 18 high.
ScrollBar::ScrollBar(ScrollOrientation orientation, std::string_view name)
    : Window(name, orientation == ScrollOrientation::Vertical ? kThickness : 100,
                  orientation == ScrollOrientation::Vertical ? 100 : kThickness),
      m_orientation(orientation) {}

void ScrollBar::Min(int32_t value) {
    m_min = value;
    clampValue();
}

void ScrollBar::Max(int32_t value) {
    m_max = value;
    clampValue();
}

void ScrollBar::Value(int32_t value) {
    // Max may lie below Min (a reversed bar); the range is between the two.
    require(value >= std::min(m_min, m_max) && value <= std::max(m_min, m_max), "value outside the range");
    setValue(value);
}

void ScrollBar::clampValue() {
    setValue(std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max)));
}

void ScrollBar::setValue(int32_t value) {
    if (value == m_value) return;
    m_value = value;
    if (onChange) onChange();
}

Rect ScrollBar::partRect(ScrollPart part) const {
    const bool vertical = m_orientation == ScrollOrientation::Vertical;
    const int64_t length = vertical ? rect().height64() : rect().width64();
    const int64_t thickness = vertical ? rect().width64() : rect().height64();
    // Buttons shrink when the bar is shorter than two of them.
    const int64_t button = std::min(thickness, length / 2);
    const int64_t trackStart = button;
    const int64_t trackEnd = length - button;
    const int64_t trackLength = trackEnd - trackStart;
    const int64_t thumb = trackLength > thickness ? thickness : 0;  // no room: no thumb

    const int64_t lo = std::min(m_min, m_max);
    const int64_t hi = std::max(m_min, m_max);
    int64_t thumbStart = trackStart;
    if (thumb > 0 && hi > lo) {
        // Unsigned 64-bit: the free track and the value's offset are each
        // below 2^32, so their product cannot overflow, for any 32-bit range
        // on a bar of any 32-bit length.
        const auto span = static_cast<uint64_t>(trackLength - thumb);
        const auto offset = static_cast<uint64_t>(m_min <= m_max ? m_value - lo : hi - m_value);
        thumbStart += static_cast<int64_t>(span * offset / static_cast<uint64_t>(hi - lo));
    }

    int64_t a = 0;
    int64_t b = 0;
    switch (part) {
        case ScrollPart::None: return {};
        case ScrollPart::DecrementButton: a = 0, b = button; break;
        case ScrollPart::IncrementButton: a = trackEnd, b = length; break;
        case ScrollPart::Thumb:
            if (thumb == 0) return {};
            a = thumbStart, b = thumbStart + thumb;
            break;
        case ScrollPart::TrackBefore: a = trackStart, b = thumb ? thumbStart : trackEnd; break;
        case ScrollPart::TrackAfter:
            if (thumb == 0) return {};
            a = thumbStart + thumb, b = trackEnd;
            break;
    }
    const auto t = static_cast<int32_t>(thickness);
    return vertical ? Rect{0, static_cast<int32_t>(a), t, static_cast<int32_t>(b)}
                    : Rect{static_cast<int32_t>(a), 0, static_cast<int32_t>(b), t};
}

ScrollPart ScrollBar::partAt(Point p) const {
    for (ScrollPart part : {ScrollPart::DecrementButton, ScrollPart::IncrementButton, ScrollPart::Thumb,
                            ScrollPart::TrackBefore, ScrollPart::TrackAfter})
        if (partRect(part).contains(p)) return part;
    return ScrollPart::None;
}

}  // namespace marlwick
