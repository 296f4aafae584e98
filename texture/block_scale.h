// A block of the reader's kind (texture/bmp_reader.h: red, green, blue,
// bottom row first, rows padded to 4 bytes) made smaller, for a GPU whose
// textures, or a screen whose drawing buffer, take fewer pixels on a side
// than the picture has. Integer spans, no floating point and no containers:
// the page's module carries it, and ScaleBlock (picture_scale.h), which
// also scales up by fractional shares, weighs 1.3 KiB more there.
#pragma once

#include <cstdint>

struct BlockSize {
    int32_t width;
    int32_t height;
};

// The size a picture of width x height takes so that neither side exceeds
// maxSide: the same when it already fits, else both sides scaled alike
// (rounded to the nearest pixel, never below 1). maxSide is at least 1.
BlockSize FittedBlockSize(int32_t width, int32_t height, int32_t maxSide);

// A new block from the program's allocator (ReleaseMemory gives it back) of
// the picture scaled down to `to`, each pixel the mean of the source pixels
// it covers, rounded. `to` is no larger than the source on either side.
uint8_t* ScaledBlock(const uint8_t* block, int32_t width, int32_t height, BlockSize to);
