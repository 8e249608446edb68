#pragma once
// The control's events, raised synchronously on the host's thread. Arguments
// are passed by reference, as the control received them; a handler may change
// them, and the control does not look at them afterwards.
#include <cstdint>

namespace marlwick {

enum TabulonEvent : int32_t {
    evClick = 1,
    evDblClick = 2,
    evKeyDown = 3,
    evKeyPress = 4,
    evKeyUp = 5,
    evMouseDown = 6,
    evMouseMove = 7,
    evMouseUp = 8,
};

class TabulonEvents {
public:
    virtual ~TabulonEvents() = default;
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
};

}  // namespace marlwick
