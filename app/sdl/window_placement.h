// Where the render window goes: wherever the window manager puts a new
// window. SDL on X11 marks every window's position as the user's choice
// (USPosition in WM_NORMAL_HINTS), which window managers obey, so that
// three pictures opened at once would be three windows stacked exactly.
#pragma once

#include <SDL.h>

// Takes the position's marks off the window's hints, before it is first
// shown (on X11; elsewhere nothing changes).
void LeavePlacementToWindowManager(SDL_Window* window);
