// The BMP reader: one file into a new block of red, green, blue pixels.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

// The caller sets pixelData to null first and takes null afterwards as
// failure; each failure has already been shown in a box captioned "BMP Unit".
void LoadBitmapFile(CountedString fileName, int32_t& width, int32_t& height, uint8_t*& pixelData);
