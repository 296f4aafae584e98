// Pictures turned upright by their EXIF orientation, against the EXIF
// standard's own table (tests/texture/exif_table.h).
#include "texture/picture_orient.h"

#include "core/memory.h"
#include "tests/texture/exif_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

size_t RowSize(int32_t width) {
    return (3 * static_cast<size_t>(width) + 3) / 4 * 4;
}

// Each pixel's number in its three bytes, so that every one is told apart.
uint32_t Number(int32_t x, int32_t y) {
    return static_cast<uint32_t>(1000 * y + x + 1);
}

uint32_t Read(const uint8_t* block, int32_t width, int32_t height, int32_t x, int32_t y) {
    const uint8_t* p = block + RowSize(width) * static_cast<size_t>(height - 1 - y) + 3 * x;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

TEST(PictureOrient, EveryOrientationShowsEachStoredPixelWhereTheTableSays) {
    // 5 x 3: odd sides, not square, rows of 15 bytes padded to 16.
    const int32_t width = 5, height = 3;
    std::vector<uint8_t> stored(RowSize(width) * height, 0xEE);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p =
                stored.data() + RowSize(width) * static_cast<size_t>(height - 1 - y) + 3 * x;
            p[0] = static_cast<uint8_t>(Number(x, y) >> 16);
            p[1] = static_cast<uint8_t>(Number(x, y) >> 8);
            p[2] = static_cast<uint8_t>(Number(x, y));
        }
    }
    for (const ExifOrientationRow& o : exifOrientations) {
        SCOPED_TRACE(testing::Message() << "orientation " << o.value);
        int32_t shownWidth = -1, shownHeight = -1;
        uint8_t* shown =
            OrientBlock(stored.data(), width, height, o.value, shownWidth, shownHeight);
        const bool quarter = TurnsAQuarter(o);
        EXPECT_EQ(OrientationSwapsSides(o.value), quarter);
        if (o.value == 1) {
            // Nothing to turn: no copy.
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shownWidth, quarter ? height : width);
        ASSERT_EQ(shownHeight, quarter ? width : height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                int32_t sx = 0, sy = 0;
                ShownAt(o, x, y, shownWidth, shownHeight, sx, sy);
                EXPECT_EQ(Read(shown, shownWidth, shownHeight, sx, sy), Number(x, y))
                    << "stored (" << x << ", " << y << ")";
            }
        }
        // The padding is zero.
        for (int32_t y = 0; y < shownHeight; ++y)
            for (size_t i = 3 * static_cast<size_t>(shownWidth); i < RowSize(shownWidth); ++i)
                EXPECT_EQ(shown[RowSize(shownWidth) * static_cast<size_t>(y) + i], 0);
        ReleaseMemory(shown);
    }
    // Values outside the table leave the picture as it is stored.
    int32_t w = 0, h = 0;
    for (int32_t value : {0, 9, -1, 65535})
        EXPECT_EQ(OrientBlock(stored.data(), width, height, value, w, h), nullptr) << value;
}

} // namespace
