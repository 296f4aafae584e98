/*
 * Picks power-of-two sides for a texture and resamples a picture's block to a given size.
 * SideLimit's result, its 0 included, suits TextureSide's limit. JpegScaleEighths finds how far a
 * decoder may shrink a picture beforehand, and ScaleBlock does the exact resize from the weight
 * tables Shares builds for each axis.
 */
#include "texture/picture_scale.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <vector>

namespace {

// One source pixel's share of a destination pixel.
struct Share {
    int32_t from;
    float weight;
};

// For each of count destination pixels along one axis, the source pixels
// under it and their shares, which add up to 1.
std::vector<std::vector<Share>> Shares(int32_t sourceCount, int32_t count) {
    std::vector<std::vector<Share>> shares(static_cast<size_t>(count));
    const double step = static_cast<double>(sourceCount) / count;
    for (int32_t i = 0; i < count; ++i) {
        const double start = i * step;
        // The last end is sourceCount itself, so rounding in step cannot cut the final source
        // pixel short. Scaling 3 to 2, step is 1.5: pixel 0 takes 2/3 of source 0 and 1/3 of
        // source 1, pixel 1 takes 1/3 of source 1 and 2/3 of source 2.
        const double end = i + 1 == count ? sourceCount : (i + 1) * step;
        for (auto j = static_cast<int32_t>(start); j < sourceCount && j < end; ++j) {
            const double low = j > start ? j : start;
            const double high = j + 1 < end ? j + 1 : end;
            if (high > low)
                shares[static_cast<size_t>(i)].push_back(
                    {j, static_cast<float>((high - low) / (end - start))});
        }
    }
    return shares;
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

uint8_t* ScaleBlock(const uint8_t* block, int32_t width, int32_t height, int32_t toWidth,
                    int32_t toHeight) {
    const size_t rowSize = BlockRowSize(width);
    const size_t toRowSize = BlockRowSize(toWidth);
    auto* scaled = static_cast<uint8_t*>(AllocateMemory(toRowSize * static_cast<size_t>(toHeight)));
    const std::vector<std::vector<Share>> across = Shares(width, toWidth);
    const std::vector<std::vector<Share>> down = Shares(height, toHeight);
    // One destination row at a time: the source rows under it, each first
    // scaled across, weighted into the sum.
    std::vector<float> sum(3 * static_cast<size_t>(toWidth));
    for (int32_t y = 0; y < toHeight; ++y) {
        sum.assign(sum.size(), 0.0f);
        for (const Share& row : down[static_cast<size_t>(y)]) {
            const uint8_t* from = block + rowSize * static_cast<size_t>(row.from);
            for (int32_t x = 0; x < toWidth; ++x) {
                for (const Share& column : across[static_cast<size_t>(x)]) {
                    const uint8_t* pixel = from + 3 * static_cast<size_t>(column.from);
                    // The shares of each axis add up to 1, so these products do too, and the sum
                    // stays an average.
                    const float weight = row.weight * column.weight;
                    for (size_t c = 0; c < 3; ++c)
                        sum[3 * static_cast<size_t>(x) + c] += weight * pixel[c];
                }
            }
        }
        uint8_t* to = scaled + toRowSize * static_cast<size_t>(y);
        for (size_t i = 0; i < sum.size(); ++i) {
            // The cast truncates, so adding 0.5 rounds to nearest; the cap keeps the value within
            // a byte.
            const float value = sum[i] + 0.5f;
            to[i] = static_cast<uint8_t>(value >= 255.0f ? 255.0f : value);
        }
        for (size_t pad = sum.size(); pad < toRowSize; ++pad)
            to[pad] = 0;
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
