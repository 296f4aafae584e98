// Whether other windows cover the render window whole, which SDL 2 does not
// report on X11: the X server tells it in visibility events, which the
// window is made to receive and SDL passes on as window-manager events.
#pragma once

#include <SDL.h>

// Asks the X server for the window's visibility events (on X11; elsewhere
// nothing changes).
void WatchWindowCover(SDL_Window* window);

// For a window-manager event: true, with covered set, when it tells how much
// of the window shows (covered: none of it); false for any other event.
bool TakeWindowCover(const SDL_SysWMmsg& message, bool& covered);
