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
    // Comparing with side / 2 keeps the doubling from overflowing; power ends as the largest power
    // of two not above side.
    while (power <= side / 2)
        power *= 2;
    // 1.5 times the power below or more: the one above is nearer.
    if (power > 1 && side - power >= power / 2 && power < (1 << 30))
        power *= 2;
    // Side 12 with limit 10: 8 is rounded up to 16, then halved back to 8.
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
        // A wanted side beyond the source's is cut to it. 1000 x 600 for 256 x 256 gives 4: at 3
        // the height is only 225.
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
    // Each byte of the result (one channel of one pixel) on its own.
    for (int32_t y = 0; y < to.height; ++y) {
        const int32_t rowsEnd = EndUnder(y, from.height, to.height);
        for (int32_t i = 0; i < 3 * to.width; ++i) {
            const int32_t x = i / 3;
            const int32_t columnsEnd = EndUnder(x, from.width, to.width);
            uint64_t sum = 0;
            for (int32_t sy = FirstUnder(y, from.height, to.height); sy < rowsEnd; ++sy) {
                const auto rowShare = static_cast<uint64_t>(Share(y, sy, from.height, to.height));
                const uint8_t* row = block + fromRow * static_cast<size_t>(from.y + sy) +
                                     3 * static_cast<size_t>(from.x) + static_cast<size_t>(i % 3);
                for (int32_t sx = FirstUnder(x, from.width, to.width); sx < columnsEnd; ++sx)
                    sum += rowShare * static_cast<uint64_t>(Share(x, sx, from.width, to.width)) *
                           row[3 * static_cast<size_t>(sx)];
            }
            scaled[toRow * static_cast<size_t>(y) + static_cast<size_t>(i)] =
                static_cast<uint8_t>((sum + area / 2) / area);
        }
    }
    return scaled;
}

int32_t SideLimit(int32_t largestTexture, int32_t screenWidth, int32_t screenHeight) {
    const int32_t screenSide = screenWidth > screenHeight ? screenWidth : screenHeight;
    // A 1920 x 1080 screen gives 2048, which wins over a largestTexture of 4096 but not over 1024.
    const int32_t shown = screenSide > 0 ? PowerOfTwoAtLeast(screenSide) : 0;
    if (largestTexture <= 0)
        return shown;
    return shown > 0 && shown < largestTexture ? shown : largestTexture;
}

BlockRect MiddleSquare(int32_t width, int32_t height) {
    if (width > height)
        return BlockRect{(width - height) / 2, 0, height, height};
    return BlockRect{0, (height - width) / 2, width, width};
}

int32_t ShownSquareSide(int32_t width, int32_t height, int32_t maxSide) {
    const int32_t side = width < height ? width : height;
    return side < maxSide ? side : maxSide;
}
