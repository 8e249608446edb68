// SDL's keys as the control and the host see them.
#include <gtest/gtest.h>

#include "host/window/KeyMap.h"

namespace marlwick::host {
namespace {

// Pins down how SDL key codes and modifier bits turn into what the control and the host receive.
// One group of checks covers the translation for the control: a virtual key code, a shift mask
// and, for a few keys, a character delivered with the key itself. The other walks the host's own
// shortcut table and rebuilds the SDL input for each entry, so a new entry is covered without a
// new case here.
TEST(KeyMapTest, KeysBecomeTheVirtualKeyCodesTheControlActsOn) {
    const struct {
        SDL_Keycode key;
        int16_t code;
    } cases[] = {
        {SDLK_a, 'A'},      {SDLK_z, 'Z'},         {SDLK_0, '0'},      {SDLK_9, '9'},    {SDLK_KP_0, '0'},
        {SDLK_KP_7, '7'},   {SDLK_ESCAPE, 27},     {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13}, {SDLK_TAB, 9},
        {SDLK_SPACE, 32},   {SDLK_BACKSPACE, 8},   {SDLK_PAGEUP, 33},  {SDLK_PAGEDOWN, 34}, {SDLK_END, 35},
        {SDLK_HOME, 36},    {SDLK_LEFT, 37},       {SDLK_UP, 38},      {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
        {SDLK_DELETE, 46},  {SDLK_F1, 112},        {SDLK_F12, 123},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyOf(c.key), c.code) << SDL_GetKeyName(c.key);
    // Keys without a code must give a result that tests false, not some neighbouring code.
    for (const SDL_Keycode none : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_CAPSLOCK, SDLK_F13, SDLK_AUDIOPLAY})
        EXPECT_FALSE(virtualKeyOf(none)) << SDL_GetKeyName(none);
}

TEST(KeyMapTest, ModifiersOfEitherSideGiveThePlatformMask) {
    EXPECT_EQ(shiftOf(KMOD_NONE), 0);
    EXPECT_EQ(shiftOf(KMOD_LSHIFT), 1);
    EXPECT_EQ(shiftOf(KMOD_RSHIFT), 1);
    EXPECT_EQ(shiftOf(KMOD_RCTRL), 2);
    EXPECT_EQ(shiftOf(KMOD_LALT), 4);
    // Shift 1, Ctrl 2 and Alt 4 add up to 7; Num Lock and Caps Lock add nothing.
    EXPECT_EQ(shiftOf(KMOD_LSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_NUM | KMOD_CAPS), 7) << "lock keys are no modifier";
}

TEST(KeyMapTest, ControlCharactersAreGivenWithTheKeyOthersComeAsText) {
    EXPECT_EQ(controlCharacterOf(SDLK_ESCAPE), 27);
    EXPECT_EQ(controlCharacterOf(SDLK_RETURN), 13);
    EXPECT_EQ(controlCharacterOf(SDLK_BACKSPACE), 8);
    EXPECT_EQ(controlCharacterOf(SDLK_TAB), 9);
    EXPECT_EQ(controlCharacterOf(SDLK_a), 0);
    EXPECT_EQ(controlCharacterOf(SDLK_SPACE), 0) << "a space comes as text input";
}

// Every entry of the table is reached by exactly its keys, and the same key
// with a modifier more or less is the control's.
TEST(KeyMapTest, EveryHostKeyNamesItsCommandAndOnlyWithItsModifiers) {
    for (const HostKey& k : kHostKeys) {
        // A nonzero function number counts from F1, so 12 gives SDLK_F1 + 11, which is SDLK_F12.
        // Otherwise the key is an upper-case letter or a digit: 'C' gives SDLK_a + 2, and '5'
        // sorts below 'A' and gives SDLK_5.
        const SDL_Keycode key = k.function ? SDLK_F1 + (k.function - 1)
                                           : (k.key >= 'A' ? SDLK_a + (k.key - 'A') : SDLK_0 + (k.key - '0'));
        const auto mod = static_cast<uint16_t>((k.ctrl ? KMOD_LCTRL : 0) | (k.shift ? KMOD_RSHIFT : 0));
        EXPECT_EQ(hostCommandOf(key, mod), k.command) << k.keysText;
        EXPECT_EQ(hostCommandOf(key, static_cast<uint16_t>(mod | KMOD_LALT)), std::nullopt) << k.keysText << "+Alt";
        // KMOD_CTRL holds the bits of both sides, so Ctrl is cleared whichever side was set, while
        // Shift stays.
        const auto withoutCtrl = static_cast<uint16_t>(mod & ~KMOD_CTRL);
        if (k.ctrl) {
            const auto other = hostCommandOf(key, withoutCtrl);
            // The key without Ctrl may carry a different command, so only the same command is
            // refused.
            EXPECT_TRUE(!other || *other != k.command) << k.keysText << " without Ctrl";
        }
    }
    EXPECT_EQ(hostCommandOf(SDLK_a, KMOD_LCTRL | KMOD_LSHIFT), HostCommand::SelectNone);
    EXPECT_EQ(hostCommandOf(SDLK_a, KMOD_NONE), std::nullopt) << "a letter typed into a list";
    EXPECT_EQ(hostCommandOf(SDLK_q, KMOD_RCTRL | KMOD_CAPS), HostCommand::Quit);
    EXPECT_EQ(hostCommandOf(SDLK_F2, KMOD_NONE), std::nullopt);
}

}  // namespace
}  // namespace marlwick::host
