#include "texture/block_scale.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstddef>
#include <cstring>

namespace {

// The first source pixel that output pixel `at` of `to` covers, of `from`
// in all; the last one covered is the next one's first, less one.
int32_t SpanStart(int32_t at, int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<int64_t>(at) * from / to);
}

} // namespace

BlockSize FittedBlockSize(int32_t width, int32_t height, int32_t maxSide) {
    if (width <= maxSide && height <= maxSide)
        return BlockSize{width, height};
    // The longer side becomes maxSide; the other keeps the ratio, in whole
    // arithmetic so that no rounding of a float lets it pass maxSide.
    const bool wide = width >= height;
    const int64_t longer = wide ? width : height;
    const int64_t shorter = wide ? height : width;
    int64_t scaled = (shorter * maxSide * 2 + longer) / (2 * longer);
    if (scaled < 1)
        scaled = 1;
    const auto other = static_cast<int32_t>(scaled);
    return wide ? BlockSize{maxSide, other} : BlockSize{other, maxSide};
}

uint8_t* ScaledBlock(const uint8_t* block, int32_t width, int32_t height, BlockSize to) {
    const size_t fromRow = BlockRowSize(width);
    const size_t toRow = BlockRowSize(to.width);
    const size_t size = toRow * static_cast<size_t>(to.height);
    auto* scaled = static_cast<uint8_t*>(AllocateMemory(size));
    // The padding is defined, so that no uninitialised byte reaches the GPU.
    std::memset(scaled, 0, size);
    // Row order needs no care: both blocks are bottom row first. Each byte
    // of the output (one channel of one pixel) on its own.
    for (int32_t y = 0; y < to.height; ++y) {
        const int32_t rowsFrom = SpanStart(y, height, to.height);
        const int32_t rowsTo = SpanStart(y + 1, height, to.height);
        for (int32_t x = 0; x < 3 * to.width; ++x) {
            const int32_t columnsFrom = SpanStart(x / 3, width, to.width);
            const int32_t columnsTo = SpanStart(x / 3 + 1, width, to.width);
            // At most 2^31 source pixels of 255 each: a 64-bit sum holds them.
            uint64_t sum = 0;
            for (int32_t sy = rowsFrom; sy < rowsTo; ++sy)
                for (int32_t sx = columnsFrom; sx < columnsTo; ++sx)
                    sum += block[static_cast<size_t>(sy) * fromRow + 3 * static_cast<size_t>(sx) +
                                 static_cast<size_t>(x % 3)];
            const uint64_t count = static_cast<uint64_t>(rowsTo - rowsFrom) *
                                   static_cast<uint64_t>(columnsTo - columnsFrom);
            scaled[static_cast<size_t>(y) * toRow + static_cast<size_t>(x)] =
                static_cast<uint8_t>((sum + count / 2) / count);
        }
    }
    return scaled;
}
