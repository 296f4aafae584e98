// Turns the pixel data as it was read into what GL is handed: rows of red,
// green, blue bytes, bottom row first, each row padded to 4 bytes.
#pragma once

#include "texture/bmp_layout.h"

#include <cstdint>

// In place; the block holds layout.imageSize bytes, at least one file row
// per picture row. Rows of 3-byte files keep their place and padding.
void ArrangePixels(uint8_t* block, const BitmapLayout& layout);

// Whether the GL utility library would scale this picture's height while
// its rows are 1 or 2 pixels wide: its scaler then writes rows of 3 or 6
// bytes that the upload reads as padded to 4, so that the colours slide
// along them. Such files lie outside the pictures the reader is made for
// (widths that are a multiple of 4), and are widened for it.
bool TooThinToScale(int32_t width, int32_t height);

// The picture's rows widened to 4 pixels, each pixel repeated (4 / width
// times), into wide (12 bytes a row, height rows); block as ArrangePixels
// leaves it.
void WidenRows(const uint8_t* block, int32_t width, int32_t height, uint8_t* wide);
constexpr int32_t WidenedWidth = 4;
