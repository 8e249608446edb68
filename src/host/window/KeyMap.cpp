#include "host/window/KeyMap.h"

namespace marlwick::host {

std::optional<int16_t> virtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<int16_t>('1' + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int16_t>(kKeyF1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_KP_0: return '0';
        case SDLK_BACKSPACE: return kKeyBack;
        case SDLK_TAB: return kKeyTab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return kKeyReturn;
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_SPACE: return kKeySpace;
        case SDLK_PAGEUP: return kKeyPageUp;
        case SDLK_PAGEDOWN: return kKeyPageDown;
        case SDLK_END: return kKeyEnd;
        case SDLK_HOME: return kKeyHome;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_UP: return kKeyUp;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_DOWN: return kKeyDown;
        case SDLK_INSERT: return kKeyInsert;
        case SDLK_DELETE: return kKeyDelete;
        default: return std::nullopt;
    }
}

int16_t shiftOf(uint16_t mod) {
    int16_t shift = 0;
    if (mod & KMOD_SHIFT) shift |= kShiftMask;
    if (mod & KMOD_CTRL) shift |= kCtrlMask;
    if (mod & KMOD_ALT) shift |= kAltMask;
    return shift;
}

int16_t controlCharacterOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return kKeyBack;
        case SDLK_TAB: return kKeyTab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return kKeyReturn;
        case SDLK_ESCAPE: return kKeyEscape;
        default: return 0;
    }
}

std::optional<HostCommand> hostCommandOf(SDL_Keycode key, uint16_t mod) {
    const int16_t shift = shiftOf(mod);
    if (shift & kAltMask) return std::nullopt;
    const bool ctrl = (shift & kCtrlMask) != 0;
    const bool shifted = (shift & kShiftMask) != 0;
    for (const HostKey& k : kHostKeys) {
        if (k.ctrl != ctrl || k.shift != shifted) continue;
        const bool named = k.function != 0 ? key == SDLK_F1 + (k.function - 1)
                                           : (k.key >= 'A' && k.key <= 'Z' && key == SDLK_a + (k.key - 'A')) ||
                                                 (k.key >= '0' && k.key <= '9' && key == SDLK_0 + (k.key - '0'));
        if (named) return k.command;
    }
    return std::nullopt;
}

}  // namespace marlwick::host
