/*
 * Translates SDL key codes and modifier bits into the numbers the control and the host work with,
 * keeping no state between calls. Key and character codes depend on the key alone; modifiers
 * travel separately as a mask, which the host-command lookup also uses to match a stroke against
 * kHostKeys.
 */
#include "host/window/KeyMap.h"

namespace marlwick::host {

std::optional<int16_t> virtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int16_t>('0' + (key - SDLK_0));
    // SDL orders the keypad 1 to 9 and then 0, so keypad 0 lies outside this range and needs its
    // own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<int16_t>('1' + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int16_t>(112 + (key - SDLK_F1));
    switch (key) {
        case SDLK_KP_0: return '0';
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return std::nullopt;
    }
}

int16_t shiftOf(uint16_t mod) {
    int16_t shift = 0;
    // Each KMOD mask covers the left and the right key; Ctrl with Shift gives 3.
    if (mod & KMOD_SHIFT) shift |= 1;
    if (mod & KMOD_CTRL) shift |= 2;
    if (mod & KMOD_ALT) shift |= 4;
    return shift;
}

int16_t controlCharacterOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        default: return 0;
    }
}

std::optional<HostCommand> hostCommandOf(SDL_Keycode key, uint16_t mod) {
    const int16_t shift = shiftOf(mod);
    if (shift & 4) return std::nullopt;
    const bool ctrl = (shift & 2) != 0;
    const bool shifted = (shift & 1) != 0;
    for (const HostKey& k : kHostKeys) {
        if (k.ctrl != ctrl || k.shift != shifted) continue;
        // A nonzero function number decides alone: 5 compares with SDLK_F1 + 4. Otherwise the
        // range checks keep an entry that is neither letter nor digit from matching.
        const bool named = k.function != 0 ? key == SDLK_F1 + (k.function - 1)
                                           : (k.key >= 'A' && k.key <= 'Z' && key == SDLK_a + (k.key - 'A')) ||
                                                 (k.key >= '0' && k.key <= '9' && key == SDLK_0 + (k.key - '0'));
        if (named) return k.command;
    }
    return std::nullopt;
}

}  // namespace marlwick::host
