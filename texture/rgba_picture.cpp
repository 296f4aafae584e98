/*
 * Checks that a picture's padded rows fit the block cap, then copies top-first RGBA into a
 * bottom-first RGB block. The check comes before the block's size is computed and its memory
 * taken.
 */
#include "texture/rgba_picture.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstddef>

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
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = rgba + 4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(y);
        // Source row 0 lands in the block's last row, height - 1, which turns the picture over to
        // bottom row first.
        uint8_t* to = block + rowSize * static_cast<uint64_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
        // The padding is defined, so that no uninitialised byte reaches the GPU.
        for (uint64_t pad = 3 * static_cast<uint64_t>(width); pad < rowSize; ++pad)
            to[pad] = 0;
    }
    return block;
}
