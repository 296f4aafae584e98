#include "texture/picture_scale.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstring>

namespace {

// How much of source pixel j lies under destination pixel i, along an axis
// of from source pixels scaled to `to`: in units of 1 / to of a source
// pixel, destination pixel i spans [i * from, (i + 1) * from) and source
// pixel j [j * to, (j + 1) * to). The shares of one destination pixel add
// up to from.
int64_t Share(int64_t i, int64_t j, int64_t from, int64_t to) {
    const int64_t start = i * from > j * to ? i * from : j * to;
    const int64_t end = (i + 1) * from < (j + 1) * to ? (i + 1) * from : (j + 1) * to;
    return end - start;
}

// The first and one past the last source pixel under destination pixel i.
int32_t FirstUnder(int64_t i, int64_t from, int64_t to) {
    return static_cast<int32_t>(i * from / to);
}
int32_t EndUnder(int64_t i, int64_t from, int64_t to) {
    return static_cast<int32_t>(((i + 1) * from + to - 1) / to);
}

} // namespace

int32_t TextureSide(int32_t side, int32_t limit) {
    int32_t power = 1;
    while (power <= side / 2)
        power *= 2;
    // 1.5 times the power below or more: the one above is nearer.
    if (power > 1 && side - power >= power / 2 && power < (1 << 30))
        power *= 2;
    while (limit > 0 && power > limit)
        power /= 2;
    return power;
}

int32_t PowerOfTwoAtLeast(int32_t side) {
    int32_t power = 1;
    while (power < side && power < (1 << 30))
        power *= 2;
    return power;
}

int32_t JpegScaleEighths(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight) {
    for (int32_t n = 1; n < 8; ++n) {
        // libjpeg rounds a scaled side up.
        const int64_t scaledWidth = (int64_t{width} * n + 7) / 8;
        const int64_t scaledHeight = (int64_t{height} * n + 7) / 8;
        if (scaledWidth >= (wantedWidth < width ? wantedWidth : width) &&
            scaledHeight >= (wantedHeight < height ? wantedHeight : height))
            return n;
    }
    return 8;
}

uint8_t* ScaleBlock(const uint8_t* block, int32_t width, BlockRect from, BlockSize to) {
    const size_t fromRow = BlockRowSize(width);
    const size_t toRow = BlockRowSize(to.width);
    const size_t size = toRow * static_cast<size_t>(to.height);
    auto* scaled = static_cast<uint8_t*>(AllocateMemory(size));
    std::memset(scaled, 0, size);
    // Every pixel's shares add up to the area of from: at most the
    // allocator's largest block of pixels, times 255, well within 64 bits.
    const uint64_t area = static_cast<uint64_t>(from.width) * static_cast<uint64_t>(from.height);
    for (int32_t y = 0; y < to.height; ++y) {
        const int32_t rowsEnd = EndUnder(y, from.height, to.height);
        uint8_t* into = scaled + toRow * static_cast<size_t>(y);
        for (int32_t x = 0; x < to.width; ++x) {
            const int32_t columnsEnd = EndUnder(x, from.width, to.width);
            uint64_t sum[3] = {0, 0, 0};
            for (int32_t sy = FirstUnder(y, from.height, to.height); sy < rowsEnd; ++sy) {
                const auto rowShare = static_cast<uint64_t>(Share(y, sy, from.height, to.height));
                const uint8_t* row = block + fromRow * static_cast<size_t>(from.y + sy) +
                                     3 * static_cast<size_t>(from.x);
                for (int32_t sx = FirstUnder(x, from.width, to.width); sx < columnsEnd; ++sx) {
                    const uint64_t share =
                        rowShare * static_cast<uint64_t>(Share(x, sx, from.width, to.width));
                    for (size_t c = 0; c < 3; ++c)
                        sum[c] += share * row[3 * static_cast<size_t>(sx) + c];
                }
            }
            for (size_t c = 0; c < 3; ++c)
                into[3 * static_cast<size_t>(x) + c] =
                    static_cast<uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return scaled;
}

int32_t SideLimit(int32_t largestTexture, int32_t screenWidth, int32_t screenHeight) {
    const int32_t screenSide = screenWidth > screenHeight ? screenWidth : screenHeight;
    const int32_t shown = screenSide > 0 ? PowerOfTwoAtLeast(screenSide) : 0;
    if (largestTexture <= 0)
        return shown;
    return shown > 0 && shown < largestTexture ? shown : largestTexture;
}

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
