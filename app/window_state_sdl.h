// What the SDL shell holds where the Windows shell holds its window, device
// and GL context handles; all null until OpenRenderWindow makes them.
#pragma once

#include <SDL.h>

extern SDL_Window* renderWindow;
extern SDL_GLContext renderGlContext;
// The one-second tick, 0 while none runs.
extern SDL_TimerID tickTimer;
