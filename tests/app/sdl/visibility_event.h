// What the X server sends when other windows cover the render window, as SDL
// passes it on: a window-manager event with an X11 VisibilityNotify. Apart
// from the fixture, since Xlib's macros (None, Status) clash with
// googletest's names.
#pragma once

#include <SDL.h>

enum class Covered { None, Part, Whole };

// The event stays valid until the next call for the same state.
SDL_Event Visibility(Covered covered);
