// What the Windows shell's window procedure does, for SDL's events: the key
// table, size changes, the close request and the one-second tick.
#pragma once

#include <SDL.h>

// One event that is not the quit event.
void HandleWindowEvent(const SDL_Event& event);

// PostQuitMessage: the loop ends when it takes this out of the queue.
void PostQuitEvent();
