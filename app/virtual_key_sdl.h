// SDL's key codes turned into the Windows virtual-key codes that index
// keyDown, so that the table means the same on both shells.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

// No virtual-key code for this key: the table is left alone.
constexpr int32_t NoVirtualKey = -1;

// The code that WM_KEYDOWN would carry for the key, by the key's meaning in
// the current layout (as Windows does for letters and digits); NoVirtualKey
// for keys that have none.
int32_t VirtualKeyFromSdl(SDL_Keycode key);

// Whether Windows would send this press as a system key (WM_SYSKEYDOWN),
// which never reaches keyDown: F10, Alt on its own, and any key with Alt
// held, unless Ctrl is held too.
bool IsSystemKey(SDL_Keycode key, uint16_t modifiers);
