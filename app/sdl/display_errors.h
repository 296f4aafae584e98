// What the X server refuses, and a lost connection to it, in one line of
// ours: Xlib's own handlers print a dump of the request and exit. (A GL
// driver that cannot load falls back to indirect GLX, which an X server may
// refuse: X_GLXCreateContext, BadValue.)
#pragma once

#include <SDL.h>

// Before SDL's video starts (SDL passes on what its own handler gets to the
// one it found). A refused request ends the program with its line on
// standard error, the same in the "Error" box, and exit code 1; so does a
// lost connection, without a box.
void InstallDisplayErrorHandlers();

// While the window and its GL context are made: a refused request is kept
// (the first one) instead, so that the opening fails as any other does,
// with what was made released first.
void KeepDisplayRefusals();
// All requests answered; the refusal kept since KeepDisplayRefusals, as
// "X: <reason>", or null when none. Refusals end the program again from
// here on.
const char* TakeDisplayRefusal(SDL_Window* window);
