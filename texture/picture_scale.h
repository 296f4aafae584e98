// The size a picture's texture is made at, and the picture scaled to it,
// for a shell that decodes pictures itself. The GL utility library scales a
// picture to powers of two on its own, but its scaler gets thin pictures
// wrong (a side of 1 or 2 pixels that stays while the other is scaled: the
// colours slide along the rows, or rows come out black), and it keeps the
// whole picture and its scaled copy at once. Pictures handed over at powers
// of two no larger than the GL holds are uploaded as they are.
//
// Blocks are the reader's kind (texture/bmp_reader.h): red, green, blue,
// bottom row first, each row padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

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

// A new block (the program's allocator) of the picture at toWidth x
// toHeight, each pixel the average of the picture's area under it (a box
// filter): pixels are made larger or smaller, never shifted.
uint8_t* ScaleBlock(const uint8_t* block, int32_t width, int32_t height, int32_t toWidth,
                    int32_t toHeight);

// The largest side a texture is made with: what the GL holds (its
// GL_MAX_TEXTURE_SIZE) and no more than the screen shows, the power of two
// at least its larger side; either 0 where not known. 0 when neither is.
int32_t SideLimit(int32_t largestTexture, int32_t screenWidth, int32_t screenHeight);
