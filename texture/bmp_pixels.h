// Turns the pixel data as it was read into what GL is handed: rows of red,
// green, blue bytes, bottom row first, each row padded to 4 bytes.
#pragma once

#include "texture/bmp_layout.h"

#include <cstdint>

// In place; the block holds layout.imageSize bytes, at least one file row
// per picture row. Rows of 3-byte files keep their place and padding.
void ArrangePixels(uint8_t* block, const BitmapLayout& layout);
