// The texture's size and the scaler that makes it: powers of two as the GL
// utility library rounds them, within what the GL and the screen hold, the
// picture's middle square that the scene shows, and the one scaler against a model of
// its own: thin pictures, which that library's scaler gets wrong, up and
// down, whole and in part.
#include "texture/picture_scale.h"

#include "core/memory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(PictureScale, SidesGoToTheNearerPowerOfTwoWithinTheLimit) {
    struct Case {
        int32_t side, limit, expected;
    };
    // The nearer power, ties (1.5 times the lower) going up, as the GL
    // utility library rounds: 3 to 4, 5 to 4, 6 to 8, 600 to 512, 800 to 1024.
    const Case cases[] = {
        {1, 0, 1},
        {2, 0, 2},
        {3, 0, 4},
        {5, 0, 4},
        {6, 0, 8},
        {7, 0, 8},
        {600, 0, 512},
        {767, 0, 512},
        {768, 0, 1024},
        {800, 0, 1024},
        {6000, 0, 4096},
        {8000, 0, 8192},
        {8000, 4096, 4096},
        {8000, 2048, 2048},
        {8000, 3000, 2048},
        {600, 512, 512},
        {600, 256, 256},
        {1, 1, 1},
        {2, 1, 1},
        {1 << 30, 0, 1 << 30},
        {0x7FFFFFFF, 0, 1 << 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureSide(c.side, c.limit), c.expected) << c.side << " within " << c.limit;
}

TEST(PictureScale, TheLimitIsTheGlsAndNoMoreThanTheScreenShows) {
    struct Case {
        int32_t largest, screenWidth, screenHeight, expected;
    };
    const Case cases[] = {
        {16384, 1280, 1024, 2048}, // the screen's larger side, up to a power of two
        {16384, 1024, 768, 1024},
        {16384, 1920, 1080, 2048},
        {16384, 3840, 2160, 4096},
        {16384, 600, 800, 1024},  // a portrait screen: its height
        {1024, 3840, 2160, 1024}, // the GL holds less
        {8192, 0, 0, 8192},       // no screen known: the GL alone
        {0, 1920, 1080, 2048},    // no GL known: the screen alone
        {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SideLimit(c.largest, c.screenWidth, c.screenHeight), c.expected)
            << c.largest << ", " << c.screenWidth << " x " << c.screenHeight;
}

TEST(PictureScale, JpegsAreDecodedAsSmallAsStillGivesTheWantedSize) {
    struct Case {
        int32_t width, height, wantedWidth, wantedHeight, eighths;
    };
    // libjpeg's sides at n/8, rounded up: 8000 x 6000 at 6/8 is 6000 x 4500.
    const Case cases[] = {
        {8000, 6000, 4096, 4096, 6}, // 5/8 gives 3750 rows, too few
        {8000, 6000, 2048, 2048, 3}, // 3000 x 2250
        {8000, 6000, 1024, 1024, 2}, // 2000 x 1500; 1/8 gives 750 rows
        {8000, 6000, 512, 512, 1},
        {600, 600, 512, 512, 7},   // 525; 6/8 gives 450
        {600, 600, 1024, 1024, 8}, // smaller than wanted: whole
        {1, 600, 1, 512, 7},       // a side of 1 stays 1 at any scale
        {9, 9, 2, 2, 1},           // 2 x 2 at 1/8
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegScaleEighths(c.width, c.height, c.wantedWidth, c.wantedHeight), c.eighths)
            << c.width << " x " << c.height << " for " << c.wantedWidth << " x " << c.wantedHeight;
}

TEST(PictureScale, TheSquareShowsThePicturesMiddleSquareWithinTheLimit) {
    struct Case {
        int32_t width, height;
        BlockRect middle; // x from the left, y from the bottom row
        int32_t maxSide, shownSide;
    };
    const Case cases[] = {
        {600, 400, {100, 0, 400, 400}, 4096, 400},       // 3:2, as cameras take them
        {400, 600, {0, 100, 400, 400}, 4096, 400},       // 2:3, upright
        {256, 256, {0, 0, 256, 256}, 4096, 256},         // square: all of it
        {8000, 6000, {1000, 0, 6000, 6000}, 4096, 4096}, // a 48-megapixel photo
        {8000, 6000, {1000, 0, 6000, 6000}, 2048, 2048}, // on a small GPU
        {30000, 100, {14950, 0, 100, 100}, 4096, 100},   // the panorama
        {5, 2, {1, 0, 2, 2}, 4096, 2},                   // the odd column cut at the right
        {2, 5, {0, 1, 2, 2}, 4096, 2},                   // the odd row cut at the top
        {1, 600, {0, 299, 1, 1}, 4096, 1},               // a line: its middle pixel
        {600, 1, {299, 0, 1, 1}, 4096, 1},
        {1, 1, {0, 0, 1, 1}, 1, 1},
        {5000, 5000, {0, 0, 5000, 5000}, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const BlockRect middle = MiddleSquare(c.width, c.height);
        EXPECT_EQ(middle.x, c.middle.x);
        EXPECT_EQ(middle.y, c.middle.y);
        EXPECT_EQ(middle.width, c.middle.width);
        EXPECT_EQ(middle.height, c.middle.height);
        EXPECT_EQ(ShownSquareSide(c.width, c.height, c.maxSide), c.shownSide);
    }
}

// A block of width x height: padding of 0xEE, so that a copy of it shows,
// and pixels of a pattern in which neighbours differ in every channel.
std::vector<uint8_t> PatternBlock(int32_t width, int32_t height) {
    const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    std::vector<uint8_t> block(rowSize * static_cast<size_t>(height), 0xEE);
    uint32_t state = 12345;
    for (int32_t y = 0; y < height; ++y)
        for (size_t i = 0; i < 3 * static_cast<size_t>(width); ++i) {
            state = state * 1103515245u + 12345u;
            block[rowSize * static_cast<size_t>(y) + i] = static_cast<uint8_t>(state >> 16);
        }
    return block;
}

// The model the scaler is held to, by another road: each pixel of `from`
// cut into to.width x to.height equal cells, so that each pixel of the
// result lies over exactly from.width x from.height whole cells, whose
// plain mean it is, rounded half up. The padding is zero.
std::vector<uint8_t> ModelScale(const std::vector<uint8_t>& block, int32_t width, BlockRect from,
                                BlockSize to) {
    const size_t fromRow = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    const size_t toRow = (3 * static_cast<size_t>(to.width) + 3) / 4 * 4;
    std::vector<uint8_t> scaled(toRow * static_cast<size_t>(to.height), 0);
    const uint64_t cells = static_cast<uint64_t>(from.width) * static_cast<uint64_t>(from.height);
    for (int32_t y = 0; y < to.height; ++y)
        for (int32_t x = 0; x < to.width; ++x)
            for (size_t c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (int64_t cy = int64_t{y} * from.height; cy < int64_t{y + 1} * from.height; ++cy)
                    for (int64_t cx = int64_t{x} * from.width; cx < int64_t{x + 1} * from.width;
                         ++cx) {
                        const auto sx = static_cast<size_t>(from.x + cx / to.width);
                        const auto sy = static_cast<size_t>(from.y + cy / to.height);
                        sum += block[sy * fromRow + 3 * sx + c];
                    }
                scaled[static_cast<size_t>(y) * toRow + 3 * static_cast<size_t>(x) + c] =
                    static_cast<uint8_t>((sum + cells / 2) / cells);
            }
    return scaled;
}

struct ScaleCase {
    const char* name;
    int32_t width, height;
    BlockRect from;
    BlockSize to;
};
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ScaleBlockTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleBlockTest, EachPixelIsTheMeanOfTheAreaUnderIt) {
    const ScaleCase& c = GetParam();
    const std::vector<uint8_t> block = PatternBlock(c.width, c.height);
    const std::vector<uint8_t> expected = ModelScale(block, c.width, c.from, c.to);
    uint8_t* scaled = ScaleBlock(block.data(), c.width, c.from, c.to);
    ASSERT_NE(scaled, nullptr);
    const std::vector<uint8_t> got(scaled, scaled + expected.size());
    ReleaseMemory(scaled);
    // The first byte that differs, by pixel, rather than two long lists.
    const size_t toRow = (3 * static_cast<size_t>(c.to.width) + 3) / 4 * 4;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(got[i], expected[i])
            << "at pixel (" << (i % toRow) / 3 << ", " << i / toRow << " from the bottom), byte "
            << (i % toRow) % 3
            << (i % toRow >= 3 * static_cast<size_t>(c.to.width) ? " (padding)" : "");
    }
}

// Whole pictures and parts of them, smaller and larger on either side, by
// whole and by fractional steps, down to and up from a single pixel.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleBlockTest,
    ::testing::Values(ScaleCase{"same_size", 5, 3, {0, 0, 5, 3}, {5, 3}},
                      ScaleCase{"row_halved", 4, 1, {0, 0, 4, 1}, {2, 1}},
                      ScaleCase{"column_halved", 1, 4, {0, 0, 1, 4}, {1, 2}},
                      ScaleCase{"three_to_two_across", 3, 1, {0, 0, 3, 1}, {2, 1}},
                      ScaleCase{"three_to_two_down", 1, 3, {0, 0, 1, 3}, {1, 2}},
                      ScaleCase{"1xN_down", 1, 600, {0, 0, 1, 600}, {1, 512}},
                      ScaleCase{"Nx1_down", 600, 1, {0, 0, 600, 1}, {512, 1}},
                      ScaleCase{"1xN_up", 1, 7, {0, 0, 1, 7}, {1, 16}},
                      ScaleCase{"Nx1_up", 7, 1, {0, 0, 7, 1}, {16, 1}},
                      ScaleCase{"2xN_down", 2, 600, {0, 0, 2, 600}, {2, 512}},
                      ScaleCase{"one_pixel_up", 1, 1, {0, 0, 1, 1}, {7, 5}},
                      ScaleCase{"up_by_fractions", 2, 2, {0, 0, 2, 2}, {5, 3}},
                      ScaleCase{"down_across_up_down", 7, 5, {0, 0, 7, 5}, {3, 9}},
                      ScaleCase{"all_to_one_pixel", 9, 9, {0, 0, 9, 9}, {1, 1}},
                      ScaleCase{"odd_to_power_of_two", 37, 23, {0, 0, 37, 23}, {32, 32}},
                      ScaleCase{"40x32_to_32", 40, 32, {0, 0, 40, 32}, {32, 32}},
                      ScaleCase{"part_down", 13, 11, {2, 3, 8, 5}, {4, 3}},
                      ScaleCase{"part_up", 13, 11, {5, 1, 3, 7}, {8, 8}},
                      ScaleCase{"middle_square_of_3_by_2", 30, 20, {5, 0, 20, 20}, {16, 16}},
                      ScaleCase{"middle_square_of_2_by_3", 20, 30, {0, 5, 20, 20}, {32, 32}}),
    [](const ::testing::TestParamInfo<ScaleCase>& test) { return std::string(test.param.name); });

TEST(PictureScale, MeansRoundHalfUpAndFlatPicturesKeepTheirColour) {
    // Worked by hand: 1 and 2 average to 1.5, which rounds up; 0 and 255 to
    // 127.5, 128; 10 and 13 to 11.5, 12.
    const uint8_t pair[8] = {1, 0, 10, 2, 255, 13, 0xEE, 0xEE};
    uint8_t* mean = ScaleBlock(pair, 2, BlockRect{0, 0, 2, 1}, BlockSize{1, 1});
    EXPECT_EQ(std::vector<uint8_t>(mean, mean + 4), (std::vector<uint8_t>{2, 128, 12, 0}));
    ReleaseMemory(mean);
    // A flat picture stays flat whatever the sizes: the thin ones the GL
    // utility library's scaler got wrong (colours slid along rows of 3 or 6
    // bytes, the last row black where the height stays), with zero padding.
    const BlockSize sizes[][2] = {{{1, 600}, {1, 512}}, {{2, 600}, {2, 512}}, {{600, 1}, {512, 1}},
                                  {{600, 2}, {512, 2}}, {{1, 3}, {1, 4}},     {{3, 1}, {4, 1}},
                                  {{5, 7}, {4, 8}}};
    for (const auto& size : sizes) {
        const BlockSize from = size[0], to = size[1];
        SCOPED_TRACE(testing::Message() << from.width << " x " << from.height);
        const size_t fromRow = (3 * static_cast<size_t>(from.width) + 3) / 4 * 4;
        std::vector<uint8_t> flat(fromRow * static_cast<size_t>(from.height), 0xEE);
        for (int32_t y = 0; y < from.height; ++y)
            for (int32_t x = 0; x < from.width; ++x)
                for (size_t c = 0; c < 3; ++c)
                    flat[fromRow * static_cast<size_t>(y) + 3 * static_cast<size_t>(x) + c] =
                        static_cast<uint8_t>(200 - 50 * c);
        uint8_t* scaled = ScaleBlock(flat.data(), from.width, {0, 0, from.width, from.height}, to);
        const size_t toRow = (3 * static_cast<size_t>(to.width) + 3) / 4 * 4;
        int wrong = 0;
        for (size_t i = 0; i < toRow * static_cast<size_t>(to.height); ++i) {
            const size_t inRow = i % toRow;
            const int expected = inRow < 3 * static_cast<size_t>(to.width)
                                     ? 200 - 50 * static_cast<int>(inRow % 3)
                                     : 0;
            wrong += scaled[i] != expected;
        }
        ReleaseMemory(scaled);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
