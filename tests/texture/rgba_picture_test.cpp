// Browser-decoded pixels into the reader's kind of block: the caps where the
// reader's lie, and the rows turned over with each pixel in its place.
#include "texture/rgba_picture.h"

#include "core/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(RgbaPicture, FitsTheReadersCapAndNotOneRowOrPixelMore) {
    struct Case {
        int64_t width, height;
        bool fits;
    };
    // 256 MiB = 268435456 bytes, rows of 3 x width padded to 4.
    const Case cases[] = {
        {1, 1, true},
        {0, 10, false},
        {10, 0, false},
        {-1, 10, false},
        {8192, 8192, true},
        {10000, 10000, false},
        {4, 22369621, true},  // 12-byte rows: 268435452 bytes
        {4, 22369622, false}, // 268435464 bytes
        {8192, 10922, true},  // 24576-byte rows: 268419072 bytes
        {8192, 10923, false}, // 268443648 bytes
        {1, 67108864, true},  // 4-byte rows: exactly 256 MiB
        {1, 67108865, false},
        {89478485, 1, true},  // 268435455 bytes, padded to 268435456
        {89478486, 1, false}, // padded to 268435460
        {int64_t{1} << 40, 1, false},
        {int64_t{1} << 40, int64_t{1} << 40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFitsBlock(c.width, c.height), c.fits) << c.width << " x " << c.height;
}

TEST(RgbaPicture, TurnsRowsOverDropsAlphaAndPadsRows) {
    // 3 x 2, top row first: each pixel its own colour, alpha all different.
    const std::vector<uint8_t> rgba = {
        1,  2,  3,  100, 4,  5,  6,  101, 7,  8,  9,  102, // top
        10, 11, 12, 103, 13, 14, 15, 104, 16, 17, 18, 105  // bottom
    };
    uint8_t* block = BlockFromRgba(rgba.data(), 3, 2);
    ASSERT_NE(block, nullptr);
    // Rows of 9 bytes padded to 12, bottom row first.
    const std::vector<uint8_t> expected = {10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,
                                           1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(block, block + expected.size()), expected);
    ReleaseMemory(block);
}

TEST(RgbaPicture, CopiedOrInPlaceEachPixelLandsWhereTheRowsTurnedOverPutIt) {
    // Odd and even heights (a middle row that stays), rows whose padding is
    // 0 to 3 bytes, one pixel, one row, one column.
    const int32_t sizes[][2] = {{1, 1}, {1, 5}, {5, 1},  {2, 3}, {3, 2},
                                {4, 4}, {7, 3}, {13, 9}, {6, 7}};
    for (const auto& size : sizes) {
        const int32_t width = size[0], height = size[1];
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const size_t count = 4 * static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<uint8_t> rgba(count);
        for (size_t i = 0; i < count; ++i)
            rgba[i] = static_cast<uint8_t>(i * 7 + 1);
        // The model: pixel (x, y from the top) to row height - 1 - y, its
        // alpha dropped, each row padded to 4 bytes with zeros.
        const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
        std::vector<uint8_t> expected(rowSize * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                for (size_t c = 0; c < 3; ++c)
                    expected[static_cast<size_t>(height - 1 - y) * rowSize +
                             3 * static_cast<size_t>(x) + c] =
                        rgba[4 * (static_cast<size_t>(y) * width + x) + c];
        uint8_t* copied = BlockFromRgba(rgba.data(), width, height);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(copied, copied + expected.size()), expected) << "copied";
        ReleaseMemory(copied);
        auto* own = static_cast<uint8_t*>(AllocateMemory(count));
        std::copy(rgba.begin(), rgba.end(), own);
        uint8_t* inPlace = BlockInPlaceOfRgba(own, width, height);
        ASSERT_EQ(inPlace, own);
        EXPECT_EQ(std::vector<uint8_t>(inPlace, inPlace + expected.size()), expected) << "in place";
        ReleaseMemory(inPlace);
    }
}

TEST(RgbaPicture, RefusesASizeBeyondTheCapWithoutReadingAPixel) {
    // No pixels behind the pointer: a refusal must come before any read.
    EXPECT_EQ(BlockFromRgba(nullptr, 8192, 10923), nullptr);
    EXPECT_EQ(BlockFromRgba(nullptr, 0, 5), nullptr);
    EXPECT_EQ(BlockInPlaceOfRgba(nullptr, 8192, 10923), nullptr);
    EXPECT_EQ(BlockInPlaceOfRgba(nullptr, 0, 5), nullptr);
}

} // namespace
