#include "texture/rgba_picture.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstddef>

namespace {

// One row of RGBA pixels to a block's row of rowSize bytes: red, green and
// blue, then padding of zeros, so that no uninitialised byte reaches the
// GPU. Front to back, so that `to` may lie at or before `from` in the same
// memory.
void PackRow(const uint8_t* from, uint8_t* to, int32_t width, uint64_t rowSize) {
    for (int32_t x = 0; x < width; ++x) {
        to[3 * x] = from[4 * x];
        to[3 * x + 1] = from[4 * x + 1];
        to[3 * x + 2] = from[4 * x + 2];
    }
    for (uint64_t pad = 3 * static_cast<uint64_t>(width); pad < rowSize; ++pad)
        to[pad] = 0;
}

} // namespace

bool PictureFitsBlock(int64_t width, int64_t height) {
    if (width < 1 || height < 1)
        return false;
    // Each side on its own first, so that the product stays far below 2^64.
    if (static_cast<uint64_t>(width) > MaxBitmapBlock ||
        static_cast<uint64_t>(height) > MaxBitmapBlock)
        return false;
    // The cap is tested on padded rows: 5 pixels take 16 bytes, not 15.
    return uint64_t{BlockRowSize(width)} * static_cast<uint64_t>(height) <= MaxBitmapBlock;
}

uint8_t* BlockFromRgba(const uint8_t* rgba, int32_t width, int32_t height) {
    if (!PictureFitsBlock(width, height))
        return nullptr;
    const uint64_t rowSize = BlockRowSize(width);
    uint8_t* block = static_cast<uint8_t*>(
        AllocateMemory(static_cast<size_t>(rowSize * static_cast<uint64_t>(height))));
    for (int32_t y = 0; y < height; ++y)
        PackRow(rgba + 4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(y),
                block + rowSize * static_cast<uint64_t>(height - 1 - y), width, rowSize);
    return block;
}

uint8_t* BlockInPlaceOfRgba(uint8_t* rgba, int32_t width, int32_t height) {
    if (!PictureFitsBlock(width, height))
        return nullptr;
    const uint64_t rgbaRow = 4 * static_cast<uint64_t>(width);
    const uint64_t rowSize = BlockRowSize(width);
    // Bottom row first: the rows swapped end for end, as they are.
    uint8_t* top = rgba;
    uint8_t* bottom = rgba + rgbaRow * static_cast<uint64_t>(height - 1);
    for (; top < bottom; bottom -= 2 * rgbaRow)
        for (const uint8_t* end = top + rgbaRow; top < end; ++top, ++bottom) {
            const uint8_t kept = *top;
            *top = *bottom;
            *bottom = kept;
        }
    // Then each row packed where it lies: a block's row is never longer than
    // an RGBA one (4 x width), so every byte is written at or before where
    // it was read, and none not yet read is overwritten.
    for (int32_t y = 0; y < height; ++y)
        PackRow(rgba + rgbaRow * static_cast<uint64_t>(y),
                rgba + rowSize * static_cast<uint64_t>(y), width, rowSize);
    return rgba;
}
