#pragma once
// SDL's keys as the platform's input: virtual-key codes, the modifier mask,
// and the host's own commands (kHostKeys). Apart from the window so that the
// mapping is tested without a display.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "host/HostCommands.h"
#include "marlwick/Input.h"

namespace marlwick::host {

// The virtual-key code of a key, or nothing for a key the control has no
// use for (modifiers alone, media keys): marlwick/Input.h's codes, the
// keypad's digits as the digits.
std::optional<int16_t> virtualKeyOf(SDL_Keycode key);
// The platform's shift state: kShiftMask, kCtrlMask, kAltMask.
int16_t shiftOf(uint16_t mod);
// The character a key gives that SDL does not report as text: Backspace,
// Tab, Return and Escape; 0 for the others (their text comes as text input).
int16_t controlCharacterOf(SDL_Keycode key);
// The host command a key stroke names, exactly its modifiers (Alt never).
std::optional<HostCommand> hostCommandOf(SDL_Keycode key, uint16_t mod);

}  // namespace marlwick::host
