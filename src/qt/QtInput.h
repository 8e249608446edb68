#pragma once
// Qt's input as the control's platform counts it: buttons, shift states,
// virtual-key codes and the characters a key stroke types.
#include <Qt>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace marlwick::qt {

// The button that changed (a press or release); 0 for one the control has no name for.
int16_t buttonOf(Qt::MouseButton button);
// The buttons held, for a move.
int16_t buttonsOf(Qt::MouseButtons buttons);
int16_t shiftOf(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a Qt key; nothing for a key the control has no code for.
std::optional<int16_t> virtualKeyOf(int qtKey);
// The key presses a stroke gives: each character of its text up to U+00FF
// (beyond, the control's single-byte characters have none), or, for a key
// whose text is empty, the control character it stands for (Backspace,
// Tab, Return, Escape).
std::vector<int16_t> keyPressesOf(int qtKey, const QString& text);

}  // namespace marlwick::qt
