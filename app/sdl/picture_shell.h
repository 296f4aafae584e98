// What the SDL shell lends the picture load (picture/picture_load.h):
// SDL2_image for the formats the program does not decode itself (BMPs
// other than the exe's kinds, TGA, TIFF, GIF, WebP and the rest), and the
// GL's and the screen's limits once the window is open.
#pragma once

#include "picture/picture_load.h"

extern const PictureShell sdlPictureShell;
