#pragma once
// A scroll bar's model: its signed 32-bit range and value, its place, and the
// change notification raised whenever the value changes, also when the owner
// sets it.
// Input (arrows, trough, thumb) and drawing build on this model.
#include <cstdint>
#include <functional>

#include "platform/Geometry.h"
#include "platform/window/Window.h"

namespace marlwick {

enum class ScrollOrientation { Horizontal, Vertical };

// The parts of a bar, as drawn and as hit by the mouse.
enum class ScrollPart { None, DecrementButton, TrackBefore, Thumb, TrackAfter, IncrementButton };

class ScrollBar : public Window {
public:
    // The thickness the control's bars are designed with.
    static constexpr int32_t kThickness = 18;

    explicit ScrollBar(ScrollOrientation orientation, std::string_view name = "ScrollBar");

    ScrollOrientation orientation() const { return m_orientation; }

    int32_t Min() const { return m_min; }
    int32_t Max() const { return m_max; }
    int32_t Value() const { return m_value; }
    // Any 32-bit value is accepted. Narrowing the range pulls the value into
    // it (with a change notification).
    void Min(int32_t value);
    void Max(int32_t value);
    // A value outside the current range raises a fault and changes nothing.
    void Value(int32_t value);

    using Window::Height;
    using Window::Width;
    void Width(int32_t value) { setWidth(value); }
    void Height(int32_t value) { setHeight(value); }

    // Where a part lies, in the bar's own coordinates (0, 0 at its top-left).
    // Painting and hit-testing both use this, so a press lands on what is
    // drawn. The buttons are square; the thumb is square too, and moves over
    // the track in proportion to the value.
    Rect partRect(ScrollPart part) const;
    ScrollPart partAt(Point p) const;

    // Called after every change of Value.
    std::function<void()> onChange;

private:
    void clampValue();
    void setValue(int32_t value);

    ScrollOrientation m_orientation;
    int32_t m_min = 0;
    int32_t m_max = 32767;
    int32_t m_value = 0;
};

}  // namespace marlwick
