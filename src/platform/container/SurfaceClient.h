#pragma once
// Notifications the control surface delivers to the control that lives on it.
#include <cstdint>

namespace marlwick {

class FormStorage;

// Mouse notification arguments, delivered and relayed by reference.
struct MouseArgs {
    int16_t Button = 0;
    int16_t Shift = 0;
    float X = 0;
    float Y = 0;
};

// Key notification arguments (KeyCode, or KeyAscii for a key press).
struct KeyArgs {
    int16_t KeyCode = 0;
    int16_t Shift = 0;
};

class SurfaceClient {
public:
    virtual ~SurfaceClient() = default;

    virtual void OnInitProperties() {}
    // A saved placement: the control reads its properties from the storage.
    virtual void OnReadProperties(const FormStorage&) {}
    // The placement is saved: the control writes its properties.
    virtual void OnWriteProperties(FormStorage&) {}
    virtual void OnResize() {}
    virtual void OnShow() {}
    virtual void OnPaint() {}
    virtual void OnMouseDown(MouseArgs&) {}
    virtual void OnMouseMove(MouseArgs&) {}
    virtual void OnMouseUp(MouseArgs&) {}
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    virtual void OnKeyDown(KeyArgs&) {}
    virtual void OnKeyPress(KeyArgs&) {}
    virtual void OnKeyUp(KeyArgs&) {}
    // The surface itself gained or lost the keyboard focus (to a list too).
    virtual void OnFocusChanged() {}
    virtual void OnLostFocus() {}
    virtual void OnTerminate() {}
};

}  // namespace marlwick
