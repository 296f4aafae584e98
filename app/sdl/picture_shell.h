// What the SDL shell lends the picture load (picture/picture_load.h):
// SDL2_image for the few formats the program does not decode itself and
// whose size the probe reads first (BMPs other than the exe's kinds, PNM,
// PCX, TGA), and the GL's and the screen's limits once the window is open.
#pragma once

#include "picture/picture_load.h"

extern const PictureShell sdlPictureShell;
