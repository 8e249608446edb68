#include "qt/QtInput.h"

#include "marlwick/Input.h"

namespace marlwick::qt {

int16_t buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return kLeftButton;
        case Qt::RightButton: return kRightButton;
        case Qt::MiddleButton: return kMiddleButton;
        default: return 0;
    }
}

int16_t buttonsOf(Qt::MouseButtons buttons) {
    int16_t held = 0;
    if (buttons & Qt::LeftButton) held |= kLeftButton;
    if (buttons & Qt::RightButton) held |= kRightButton;
    if (buttons & Qt::MiddleButton) held |= kMiddleButton;
    return held;
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers) {
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= kAltMask;
    return shift;
}

std::optional<int16_t> virtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<int16_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<int16_t>(kKeyF1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Backspace: return kKeyBack;
        case Qt::Key_Tab: case Qt::Key_Backtab: return kKeyTab;
        case Qt::Key_Return: case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_Space: return kKeySpace;
        case Qt::Key_PageUp: return kKeyPageUp;
        case Qt::Key_PageDown: return kKeyPageDown;
        case Qt::Key_End: return kKeyEnd;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Insert: return kKeyInsert;
        case Qt::Key_Delete: return kKeyDelete;
        default: return std::nullopt;
    }
}

std::vector<int16_t> keyPressesOf(int qtKey, const QString& text) {
    std::vector<int16_t> presses;
    if (text.isEmpty()) {
        switch (qtKey) {
            case Qt::Key_Backspace: presses.push_back(kKeyBack); break;
            case Qt::Key_Tab: presses.push_back(kKeyTab); break;
            case Qt::Key_Return: case Qt::Key_Enter: presses.push_back(kKeyReturn); break;
            case Qt::Key_Escape: presses.push_back(kKeyEscape); break;
            default: break;
        }
        return presses;
    }
    for (const QChar c : text)
        if (c.unicode() < 0x100) presses.push_back(static_cast<int16_t>(c.unicode()));
    return presses;
}

}  // namespace marlwick::qt
