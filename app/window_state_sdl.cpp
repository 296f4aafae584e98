/*
 * Defines the SDL shell's shared handles; as globals they start zeroed.
 */
#include "app/window_state_sdl.h"

SDL_Window* renderWindow;
SDL_GLContext renderGlContext;
SDL_TimerID tickTimer;
