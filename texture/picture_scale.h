// The size a picture's texture is made at, and the picture scaled to it: the
// rules of a texture's size in one place (powers of two for the GL 1.1
// path, the GL's or GPU's largest texture, the screen, the program's cap),
// and the one scaler that the native program and the page share. The GL
// utility library scales a picture to powers of two on its own, but its
// scaler gets thin pictures wrong (a side of 1 or 2 pixels that stays while
// the other is scaled: the colours slide along the rows, or rows come out
// black), and it keeps the whole picture and its scaled copy at once.
// Pictures handed over at powers of two no larger than the GL holds are
// uploaded as they are.
//
// Blocks are the reader's kind (texture/bmp_reader.h): red, green, blue,
// bottom row first, each row padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct BlockSize {
    int32_t width;
    int32_t height;
};

// Part of a block: x columns from the left, y rows from the bottom row.
struct BlockRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The largest side a picture is kept at wherever nothing else is known (the
// native program before its window opens) and on the page, whose drawing
// buffer is no larger: more than the largest screens show.
constexpr int32_t ShownSideCap = 4096;

// The power of two the GL utility library scales a side of this many pixels
// to (the nearer one: 3 to 4, 5 to 4, 6 to 8), halved until it is at most
// limit; limit 0 sets no bound. side and limit at least 1.
int32_t TextureSide(int32_t side, int32_t limit);

// The smallest power of two at least side, at most 2^30.
int32_t PowerOfTwoAtLeast(int32_t side);

// Of libjpeg's scalings n/8 (n from 1 to 8), the smallest that still gives
// each side at least wanted pixels (or the whole side, where it is smaller),
// so that only the last step, ScaleBlock, leaves pixels out.
int32_t JpegScaleEighths(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight);

// The largest side a texture is made with: what the GL holds (its
// GL_MAX_TEXTURE_SIZE) and no more than the screen shows, the power of two
// at least its larger side; either 0 where not known. 0 when neither is.
int32_t SideLimit(int32_t largestTexture, int32_t screenWidth, int32_t screenHeight);

// What the scene's square shows of a person's width x height picture, so
// that it keeps its proportions: its middle square, the longer side cut
// alike at both ends (the odd pixel, if any, at the right or the top).
// Cutting rather than fitting the whole picture with bars keeps the square
// full, as the design's is, so the silhouette never shows bars through it.
// The exe stretches its picture to the square instead, as its design does.
BlockRect MiddleSquare(int32_t width, int32_t height);

// The side at which that middle square is shown: its own, no larger than
// maxSide (the page's, whose WebGL 2 takes any size). The native program's
// GL 1.1 path takes powers of two: TextureSide of the square's side.
int32_t ShownSquareSide(int32_t width, int32_t height, int32_t maxSide);

// A new block from the program's allocator (ReleaseMemory gives it back) of
// the part `from` of a block width pixels wide, scaled to `to`, larger or
// smaller on either side: each pixel the mean of the area of `from` under
// it (a box filter), each source pixel weighed by how much of it lies
// there, in whole numbers, rounded half up. Pixels are made larger or
// smaller, never shifted; the padding is zero. `from` lies inside the
// block and no side of either is below 1.
uint8_t* ScaleBlock(const uint8_t* block, int32_t width, BlockRect from, BlockSize to);
