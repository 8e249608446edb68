/*
 * Keeps a scroll bar's value inside its range and converts between values and pixels. Changes of
 * the value go through setValue, which calls onChange. axis works out the buttons, track and thumb
 * afresh on each call, so nothing has to be refreshed after a resize or a new range. partRect and
 * partAt build on it, with the press state in m_press overriding the thumb's place during a drag;
 * valueAt turns a thumb's place back into a value.
 */
#include "platform/controls/ScrollBar.h"

#include <algorithm>

#include "support/Fault.h"

namespace marlwick {

// Designed thickness: a vertical bar is 18 wide, a horizontal one 18 high.
ScrollBar::ScrollBar(ScrollOrientation orientation, std::string_view name)
    : Window(name, orientation == ScrollOrientation::Vertical ? kThickness : 100,
             orientation == ScrollOrientation::Vertical ? 100 : kThickness),
      m_orientation(orientation) {}

// The limit is stored before the value is clamped, so onChange already sees the new range. Setting
// Min to 50 on a fresh bar takes the value from 0 to 50.
void ScrollBar::Min(int32_t value) {
    m_min = value;
    clampValue();
}

void ScrollBar::Max(int32_t value) {
    m_max = value;
    clampValue();
}

void ScrollBar::Value(int32_t value) {
    // On a reversed bar m_min is the larger limit, hence the min and max of the two.
    require(value >= std::min(m_min, m_max) && value <= std::max(m_min, m_max), "value outside the range");
    setValue(value);
}

void ScrollBar::SmallChange(int32_t value) {
    require(value >= 1, "step below 1");
    m_smallChange = value;
}

void ScrollBar::LargeChange(int32_t value) {
    require(value >= 1, "page below 1");
    m_largeChange = value;
}

void ScrollBar::clampValue() {
    setValue(std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max)));
}

void ScrollBar::setValue(int32_t value) {
    // Without this test, setting a limit that leaves the value alone would still notify the owner.
    if (value == m_value) return;
    m_value = value;
    if (onChange) onChange();
}

// Unsigned 64-bit throughout: a bar is at most 2^31 - 1 pixels long, a range
// at most 2^32 - 1 wide and a page at most 2^31 - 1, so every product below
// stays under 2^64, for any 32-bit range on a bar of any 32-bit length.
ScrollBar::Axis ScrollBar::axis() const {
    const bool vertical = m_orientation == ScrollOrientation::Vertical;
    Axis a;
    a.length = vertical ? rect().height64() : rect().width64();
    a.thickness = vertical ? rect().width64() : rect().height64();
    // Half the length at most, so the two buttons never overlap: a bar 18 thick and 30 long gets
    // two of 15 and no track.
    const int64_t button = std::min(a.thickness, a.length / 2);
    a.trackStart = button;
    a.trackEnd = a.length - button;
    a.thumbStart = a.trackStart;
    const int64_t track = a.trackEnd - a.trackStart;
    // Also keeps the clamp of the thumb's length valid, its lower bound being below its upper one.
    if (track <= a.thickness) return a;  // no room: no thumb

    const auto range = static_cast<uint64_t>(int64_t{std::max(m_min, m_max)} - std::min(m_min, m_max));
    const auto page = static_cast<uint64_t>(m_largeChange);
    // The page is at least 1, so the divisor is never zero. For a fresh bar of 18 by 100 the track
    // is 64 and the share 64 * 1 / 32768 = 0, which the clamp raises to 18.
    const auto share = static_cast<int64_t>(static_cast<uint64_t>(track) * page / (range + page));
    a.thumbLength = std::clamp(share, a.thickness, track);
    if (range > 0) {
        const auto span = static_cast<uint64_t>(track - a.thumbLength);
        const auto offset = static_cast<uint64_t>(m_min <= m_max ? int64_t{m_value} - m_min
                                                                 : int64_t{m_min} - m_value);
        a.thumbStart += static_cast<int64_t>(span * offset / range);
    }
    return a;
}

int64_t ScrollBar::draggedThumbStart(const Axis& a) const {
    return std::clamp(m_press.thumbStart, a.trackStart, a.trackEnd - a.thumbLength);
}

int32_t ScrollBar::valueAt(const Axis& a, int64_t thumbStart) const {
    const auto span = static_cast<uint64_t>(a.trackEnd - a.trackStart - a.thumbLength);
    const auto range = static_cast<uint64_t>(int64_t{std::max(m_min, m_max)} - std::min(m_min, m_max));
    const auto moved = static_cast<uint64_t>(thumbStart - a.trackStart);
    // Adding half the span rounds to the nearest value: 10 pixels along a span of 46, over a range
    // of 100, give (1000 + 23) / 46 = 22. The span is zero only when the range is, and then the
    // value is m_min.
    const auto offset = static_cast<int64_t>(span == 0 ? 0 : (moved * range + span / 2) / span);
    return static_cast<int32_t>(m_min <= m_max ? m_min + offset : m_min - offset);
}

Rect ScrollBar::partRect(ScrollPart part) const {
    Axis a = axis();
    // Lets painting and hit-testing follow the pointer while m_value still holds the old value.
    if (dragging()) a.thumbStart = draggedThumbStart(a);
    const int64_t thumbEnd = a.thumbStart + a.thumbLength;
    int64_t from = 0;
    int64_t to = 0;
    switch (part) {
        case ScrollPart::None: return {};
        case ScrollPart::DecrementButton: from = 0, to = a.trackStart; break;
        case ScrollPart::IncrementButton: from = a.trackEnd, to = a.length; break;
        case ScrollPart::Thumb:
            if (a.thumbLength == 0) return {};
            from = a.thumbStart, to = thumbEnd;
            break;
        case ScrollPart::TrackBefore: from = a.trackStart, to = a.thumbLength ? a.thumbStart : a.trackEnd; break;
        case ScrollPart::TrackAfter:
            if (a.thumbLength == 0) return {};
            from = thumbEnd, to = a.trackEnd;
            break;
    }
    const auto t = static_cast<int32_t>(a.thickness);
    const auto lo = static_cast<int32_t>(from);
    const auto hi = static_cast<int32_t>(to);
    return m_orientation == ScrollOrientation::Vertical ? Rect{0, lo, t, hi} : Rect{lo, 0, hi, t};
}

ScrollPart ScrollBar::partAt(Point p) const {
    for (ScrollPart part : {ScrollPart::DecrementButton, ScrollPart::IncrementButton, ScrollPart::Thumb,
                            ScrollPart::TrackBefore, ScrollPart::TrackAfter})
        if (partRect(part).contains(p)) return part;
    return ScrollPart::None;
}

}  // namespace marlwick
