// Pixels a browser decoded (red, green, blue, alpha; top row first) made
// into a block of the reader's kind (texture/bmp_reader.h): red, green,
// blue, bottom row first, each row padded to 4 bytes. The same cap holds as
// for a BMP file's block.
#pragma once

#include <cstdint>

// Whether a picture of this many pixels makes a block within the reader's
// cap (MaxBitmapBlock); false for a side below 1.
bool PictureFitsBlock(int64_t width, int64_t height);

// A new block from the program's allocator (ReleaseMemory gives it back),
// or null for a size PictureFitsBlock refuses. Alpha is dropped: the picture
// is shown opaque, as a BMP's fourth byte is.
uint8_t* BlockFromRgba(const uint8_t* rgba, int32_t width, int32_t height);

// The same, made in the pixels' own memory (the program's allocator's),
// which becomes the block: no second copy is ever held, which for the
// largest picture the page hands over is 48 MiB. rgba itself, or null
// (rgba left as it was, still the caller's) for a size PictureFitsBlock
// refuses.
uint8_t* BlockInPlaceOfRgba(uint8_t* rgba, int32_t width, int32_t height);
