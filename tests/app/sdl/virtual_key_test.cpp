/*
 * Checks the two pure functions that turn SDL key events into Windows terms: one maps a key code
 * to a virtual key, the other decides whether a key press counts as a system key. Tables of chosen
 * cases pin exact answers, and a sweep over SDL's key codes checks the range of the results. No
 * window or SDL start is needed, since only constants go in.
 */
#include "app/sdl/internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    SDL_Keycode key;
    int32_t virtualKey;
};

// Several SDL keys may share one code: both Shift keys give 0x10, and Return and keypad Enter give
// 0x0D. Function keys run without a gap across SDL's own break after F12: F1 is 0x70, F12 is 0x70
// + 11 = 0x7B and F13 is 0x7C.
TEST(VirtualKeyFromSdl, GivesTheWindowsCodeOfEachKind) {
    const KeyCase cases[] = {
        {SDLK_ESCAPE, 27},      {SDLK_a, 'A'},       {SDLK_z, 'Z'},          {SDLK_0, '0'},
        {SDLK_9, '9'},          {SDLK_SPACE, 0x20},  {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D},
        {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},
        {SDLK_F1, 0x70},        {SDLK_F12, 0x7B},    {SDLK_F13, 0x7C},       {SDLK_F24, 0x87},
        {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11},     {SDLK_RALT, 0x12},
        {SDLK_KP_0, 0x60},      {SDLK_KP_9, 0x69},   {SDLK_KP_PLUS, 0x6B},   {SDLK_DELETE, 0x2E},
        {SDLK_SEMICOLON, 0xBA}, {SDLK_QUOTE, 0xDE},  {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
}

TEST(VirtualKeyFromSdl, KeysWithoutACodeLeaveTheTableAlone) {
    // 'A' itself is no SDL key code (SDL names letters in lower case).
    for (SDL_Keycode key : {SDL_Keycode{SDLK_UNKNOWN}, SDL_Keycode{SDLK_AUDIOPLAY},
                            SDL_Keycode{SDLK_MODE}, SDL_Keycode{'A'}})
        EXPECT_EQ(VirtualKeyFromSdl(key), NoVirtualKey) << key;
}

TEST(VirtualKeyFromSdl, EveryCodeFitsTheKeyTable) {
    // keyDown has 256 entries: no key may index past it.
    auto check = [](SDL_Keycode key) {
        int32_t code = VirtualKeyFromSdl(key);
        // Zero is refused as well, so a key without a code has to give NoVirtualKey and not entry
        // 0.
        EXPECT_TRUE(code == NoVirtualKey || (code > 0 && code < 256)) << key << " -> " << code;
    };
    // SDL's key codes come in two ranges: character keys use the character's value, the others are
    // their scancode with a high bit set. Each range needs its own loop.
    for (SDL_Keycode key = 0; key < 0x80; ++key)
        check(key);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        check(SDL_SCANCODE_TO_KEYCODE(scancode));
}

struct SystemCase {
    SDL_Keycode key;
    Uint16 modifiers;
    bool system;
};

// Both the key and the modifiers count: F10 and Alt are system keys by themselves, while x becomes
// one only with Alt held and Ctrl up.
TEST(IsSystemKey, FollowsWindowsSysKeyRules) {
    const SystemCase cases[] = {
        {SDLK_F10, KMOD_NONE, true}, // the menu key
        {SDLK_F10, KMOD_LCTRL, true},
        {SDLK_LALT, KMOD_LALT, true}, // Alt on its own
        {SDLK_RALT, KMOD_NONE, true}, // its release, modifier already gone
        {SDLK_x, KMOD_LALT, true},    // Alt combinations
        {SDLK_F4, KMOD_RALT, true},
        {SDLK_ESCAPE, KMOD_LALT, true},
        {SDLK_x, KMOD_LALT | KMOD_LCTRL, false}, // Ctrl+Alt (AltGr) is an ordinary key
        {SDLK_x, KMOD_NONE, false},
        {SDLK_ESCAPE, KMOD_LSHIFT, false},
        {SDLK_F9, KMOD_NONE, false},
    };
    for (const SystemCase& c : cases)
        EXPECT_EQ(IsSystemKey(c.key, c.modifiers), c.system)
            << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
}

} // namespace
