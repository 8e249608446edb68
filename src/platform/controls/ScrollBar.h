#pragma once
// A scroll bar's model: its signed 32-bit range and value, the steps it moves
// by, its place and parts, and the change notification raised whenever the
// value changes, also when the owner sets it.
//
// Min lies at the top or left end and Max at the other; Max may lie below Min
// (a reversed bar), the range being what lies between the two.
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
    // it and raises the change notification, whether the bar is shown or
    // hidden: the bar cannot tell whether its owner still uses it, so it
    // reports the same either way and the owner decides what that means.
    void Min(int32_t value);
    void Max(int32_t value);
    // A value outside the current range raises a fault and changes nothing.
    void Value(int32_t value);

    // How far an arrow moves the value (default 1), and how far a press on
    // the track does: the page, the number of lines or columns the owner
    // shows (default 1), which also sizes the thumb. Below 1 raises a fault
    // and changes nothing.
    int32_t SmallChange() const { return m_smallChange; }
    void SmallChange(int32_t value);
    int32_t LargeChange() const { return m_largeChange; }
    void LargeChange(int32_t value);

    using Window::Height;
    using Window::Width;
    void Width(int32_t value) { setWidth(value); }
    void Height(int32_t value) { setHeight(value); }

    // Where a part lies, in the bar's own coordinates (0, 0 at its top-left).
    // Painting and hit-testing both use this, so a press lands on what is
    // drawn. The buttons are square (they shrink on a bar shorter than two of
    // them). The thumb's share of the track is the page's share of range +
    // page, but it is never shorter than the bar is thick (a square); a track
    // no longer than that has no thumb. The thumb moves over the track in
    // proportion to the value, and while it is dragged it lies where the
    // pointer has taken it.
    Rect partRect(ScrollPart part) const;
    ScrollPart partAt(Point p) const;

    // --- Input, from the window system ---
    // The left button works the bar; a press gives it the focus.
    //  - An arrow: a press moves the value SmallChange toward that end at
    //    once, then again after kFirstRepeatMs and every kRepeatMs after that,
    //    while the button is held and the pointer is over the arrow (off it,
    //    the repeat pauses).
    //  - The track: the same by LargeChange toward the pointer, the repeat
    //    stopping where the thumb has reached the pointer.
    //  - The thumb: it follows the pointer along the bar while the button is
    //    held, wherever the pointer goes; the value changes, with its one
    //    notification, on release, to where the thumb was left. A thumb
    //    released where it was pressed changes nothing.
    // Keys, while the bar has the focus: Up and Left move SmallChange toward
    // Min, Down and Right toward Max; Page Up and Page Down a page; Home goes
    // to Min, End to Max. Moves toward Min or Max are falling or rising values
    // (the other way round on a reversed bar), and every move is kept inside
    // the range.
    void onMouseDown(const MouseInput& input) override;
    // Two quick presses are two presses: each steps the bar.
    bool takesDoubleClicks() const override { return false; }
    void onMouseMove(const MouseInput& input) override;
    void onMouseUp(const MouseInput& input) override;
    void onTimer(int32_t id) override;
    void onKeyDown(int16_t keyCode, int16_t shift) override;
    // What the button holds down: the thumb being dragged, or the arrow or
    // track part pressed while the pointer is over it; None otherwise.
    ScrollPart heldPart() const;

    static constexpr int32_t kRepeatTimer = 1;
    static constexpr int32_t kFirstRepeatMs = 400;
    static constexpr int32_t kRepeatMs = 50;

    // Called after every change of Value.
    std::function<void()> onChange;

private:
    // The parts along the bar's length, in pixels from its top or left end.
    struct Axis {
        int64_t length = 0;
        int64_t thickness = 0;
        int64_t trackStart = 0;
        int64_t trackEnd = 0;
        int64_t thumbLength = 0;  // 0: no room for a thumb
        int64_t thumbStart = 0;   // where the value puts it
    };
    // A press of the left button, until its release.
    struct Press {
        ScrollPart part = ScrollPart::None;  // where it landed
        Point pointer;                       // where the pointer is now
        int64_t grab = 0;                    // thumb: the pointer's distance from the thumb's start
        int64_t thumbStart = 0;              // thumb: where the pointer has taken its start
        bool repeating = false;              // the first repeat has come
    };

    Axis axis() const;
    int32_t along(Point p) const { return m_orientation == ScrollOrientation::Vertical ? p.y : p.x; }
    // Where the dragged thumb starts, kept on the track.
    int64_t draggedThumbStart(const Axis& a) const;
    // The value a thumb starting at `thumbStart` stands for, to the nearest.
    int32_t valueAt(const Axis& a, int64_t thumbStart) const;
    // The press still holds the mouse (the bar may have been hidden or
    // disabled since, which takes the mouse away).
    bool held() const;
    bool dragging() const { return m_press.part == ScrollPart::Thumb && held(); }
    void endPress();
    // The move a press on an arrow or the track makes.
    void stepFor(ScrollPart part);
    // Toward Max for a positive `delta`, toward Min for a negative one.
    void moveTowardMax(int64_t delta);

    void clampValue();
    void setValue(int32_t value);

    ScrollOrientation m_orientation;
    int32_t m_min = 0;
    int32_t m_max = 32767;
    int32_t m_value = 0;
    int32_t m_smallChange = 1;
    int32_t m_largeChange = 1;
    Press m_press;
};

}  // namespace marlwick
