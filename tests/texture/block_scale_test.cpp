// A picture made smaller for a GPU's or a screen's limit: the size it takes
// keeps the ratio within the limit, and each pixel is the mean of those it
// stands for, in a block of the reader's kind.
#include "texture/block_scale.h"

#include "core/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(BlockScale, FittedSizeKeepsTheRatioWithinTheLimit) {
    struct Case {
        int32_t width, height, maxSide;
        BlockSize fitted;
    };
    const Case cases[] = {
        {100, 50, 4096, {100, 50}},       // fits: unchanged
        {4096, 4096, 4096, {4096, 4096}}, // exactly the limit
        {4097, 1, 4096, {4096, 1}},       // one pixel over
        {12000, 3000, 2048, {2048, 512}}, // the panorama on a small GPU
        {12000, 3000, 4096, {4096, 1024}},
        {3000, 12000, 4096, {1024, 4096}}, // upright
        {8000, 6000, 4096, {4096, 3072}},  // a 48-megapixel photo
        {3000, 1001, 1000, {1000, 334}},   // 333.67 rounds up
        {3000, 1000, 999, {999, 333}},     // exact
        {3000, 1004, 1000, {1000, 335}},   // 334.67
        {3000, 1003, 1000, {1000, 334}},   // 334.33 rounds down
        {10000, 3, 4096, {4096, 1}},       // 1.23
        {100000, 1, 16, {16, 1}},          // never below one pixel
        {5, 5, 1, {1, 1}},
        {2147483647, 2147483647, 16384, {16384, 16384}}, // no overflow on the way
    };
    for (const Case& c : cases) {
        const BlockSize fitted = FittedBlockSize(c.width, c.height, c.maxSide);
        EXPECT_EQ(c.fitted.width, fitted.width)
            << c.width << " x " << c.height << " in " << c.maxSide;
        EXPECT_EQ(c.fitted.height, fitted.height)
            << c.width << " x " << c.height << " in " << c.maxSide;
    }
}

// Rows of 3 x width bytes, padded to 4, bottom row first, from pixels given
// bottom row first as {red, green, blue}.
using Pixel = std::array<uint8_t, 3>;
std::vector<uint8_t> Block(int32_t width, const std::vector<Pixel>& pixels) {
    const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    const size_t rows = pixels.size() / static_cast<size_t>(width);
    // Padding that is not 0, so that a copy of it shows.
    std::vector<uint8_t> block(rowSize * rows, 0xEE);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t at = (i / width) * rowSize + (i % width) * 3;
        for (int c = 0; c < 3; ++c)
            block[at + c] = pixels[i][c];
    }
    return block;
}

TEST(BlockScale, EachPixelIsTheRoundedMeanOfThoseItCovers) {
    struct Case {
        const char* name;
        int32_t width, height;
        std::vector<Pixel> from;
        BlockSize to;
        std::vector<Pixel> expected; // each the mean worked out by hand
    };
    const Pixel a{200, 30, 60}, b{20, 180, 90}, c{40, 70, 220}, d{230, 210, 10};
    const Case cases[] = {
        {"a row halved", 4, 1, {a, a, b, b}, {2, 1}, {a, b}},
        // Four flat quarters, bottom-left, bottom-right, then the top row:
        // each stays its own colour, in its place.
        {"quarters of 6 x 4 into 2 x 2",
         6,
         4,
         {a, a, a, b, b, b, a, a, a, b, b, b, c, c, c, d, d, d, c, c, c, d, d, d},
         {2, 2},
         {a, b, c, d}},
        // 1 and 2 average to 1.5, which rounds up; 0 and 255 to 127.5 -> 128.
        {"rounded means", 2, 1, {Pixel{1, 0, 10}, Pixel{2, 255, 13}}, {1, 1}, {Pixel{2, 128, 12}}},
        // 5 columns into 2: the first covers columns 0-1, the second 2-4;
        // 3 rows into 2: the first covers row 0, the second rows 1-2.
        {"uneven spans",
         5,
         3,
         {Pixel{10, 0, 0}, Pixel{20, 0, 0}, Pixel{30, 0, 0}, Pixel{40, 0, 0}, Pixel{50, 0, 0},
          Pixel{0, 10, 0}, Pixel{0, 20, 0}, Pixel{0, 30, 0}, Pixel{0, 40, 0}, Pixel{0, 50, 0},
          Pixel{0, 0, 70}, Pixel{0, 0, 80}, Pixel{0, 0, 90}, Pixel{0, 0, 100}, Pixel{0, 0, 110}},
         {2, 2},
         // red (10+20)/2, (30+40+50)/3; green (10+20)/4 = 7.5, (30+40+50)/6;
         // blue (70+80)/4 = 37.5, (90+100+110)/6
         {Pixel{15, 0, 0}, Pixel{40, 0, 0}, Pixel{0, 8, 38}, Pixel{0, 20, 50}}},
        {"unchanged size", 3, 1, {a, b, c}, {3, 1}, {a, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> from = Block(k.width, k.from);
        uint8_t* scaled = ScaledBlock(from.data(), k.width, k.height, k.to);
        ASSERT_NE(scaled, nullptr);
        std::vector<uint8_t> expected = Block(k.to.width, k.expected);
        // The block's own padding is zero.
        for (size_t y = 0; y < static_cast<size_t>(k.to.height); ++y)
            for (size_t pad = 3 * static_cast<size_t>(k.to.width);
                 pad < expected.size() / static_cast<size_t>(k.to.height); ++pad)
                expected[y * (expected.size() / static_cast<size_t>(k.to.height)) + pad] = 0;
        EXPECT_EQ(std::vector<uint8_t>(scaled, scaled + expected.size()), expected);
        ReleaseMemory(scaled);
    }
}

} // namespace
