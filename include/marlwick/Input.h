#pragma once
// A person's input as a host hands it to the control (HeadlessHost,
// HeadlessView) and as the mouse and key events report it: the mouse
// buttons, the shift states and the virtual-key codes.
#include <cstdint>

namespace marlwick {

// Mouse buttons: the one that changed for a press or a release, those held
// (combined with |) for a move.
inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;

// The pointer's shape the control asks of its host window.
enum class Cursor : int32_t {
    Arrow = 0,
    SizeColumn = 1,  // over a column border that can be dragged
};

// Shift states, combined with |.
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

// Virtual-key codes. A digit or letter key is its character: '0' to '9',
// 'A' to 'Z' (upper case, whatever the shift state).
inline constexpr int16_t kKeyBack = 8;
inline constexpr int16_t kKeyTab = 9;
inline constexpr int16_t kKeyReturn = 13;
inline constexpr int16_t kKeyEscape = 27;
inline constexpr int16_t kKeySpace = 32;
inline constexpr int16_t kKeyPageUp = 33;
inline constexpr int16_t kKeyPageDown = 34;
inline constexpr int16_t kKeyEnd = 35;
inline constexpr int16_t kKeyHome = 36;
inline constexpr int16_t kKeyLeft = 37;
inline constexpr int16_t kKeyUp = 38;
inline constexpr int16_t kKeyRight = 39;
inline constexpr int16_t kKeyDown = 40;
inline constexpr int16_t kKeyInsert = 45;
inline constexpr int16_t kKeyDelete = 46;
inline constexpr int16_t kKeyF1 = 112;
inline constexpr int16_t kKeyF2 = 113;
inline constexpr int16_t kKeyF3 = 114;
inline constexpr int16_t kKeyF4 = 115;
inline constexpr int16_t kKeyF5 = 116;
inline constexpr int16_t kKeyF6 = 117;
inline constexpr int16_t kKeyF7 = 118;
inline constexpr int16_t kKeyF8 = 119;
inline constexpr int16_t kKeyF9 = 120;
inline constexpr int16_t kKeyF10 = 121;
inline constexpr int16_t kKeyF11 = 122;
inline constexpr int16_t kKeyF12 = 123;

}  // namespace marlwick
