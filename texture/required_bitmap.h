// The one picture the demo cannot do without, for either renderer's texture.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

// What LoadRequiredBitmap reads the picture with: LoadBitmapFile, unless a
// shell that reads other formats puts its own in its place before the scene
// is set up. Same contract: the pixels as LoadBitmapFile hands them out, or
// null after the reader has told the user why.
using BitmapReader = void (*)(CountedString fileName, int32_t& width, int32_t& height,
                              uint8_t*& pixelData);
extern BitmapReader requiredBitmapReader;

// The BMP file into a new block of pixels, as LoadBitmapFile gives it, or,
// when the reader refuses it, "Unable to load " and the name in a box
// captioned "Loading Textures" and the end of the program with exit code 1.
// The caller releases pixelData.
void LoadRequiredBitmap(CountedString fileName, int32_t& width, int32_t& height,
                        uint8_t*& pixelData);
