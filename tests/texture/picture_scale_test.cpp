// The texture's size and the scaler that makes it: powers of two as the GL
// utility library rounds them, within what the GL and the screen hold, and
// thin pictures, which that library's own scaler gets wrong, scaled with
// every pixel in its colour.
#include "texture/picture_scale.h"

#include "core/memory.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A block of width x height whose pixel (x, y from the bottom) is
// colour(x, y).
template <typename Colour>
std::vector<uint8_t> MakeBlock(int32_t width, int32_t height, Colour colour) {
    const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    std::vector<uint8_t> block(rowSize * static_cast<size_t>(height), 0xEE);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                block[rowSize * static_cast<size_t>(y) + 3 * static_cast<size_t>(x) +
                      static_cast<size_t>(c)] = colour(x, y, c);
    return block;
}

struct Scaled {
    uint8_t* block;
    int32_t width, height;
    ~Scaled() { ReleaseMemory(block); }
    uint8_t At(int32_t x, int32_t y, int c) const {
        const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
        return block[rowSize * static_cast<size_t>(y) + 3 * static_cast<size_t>(x) +
                     static_cast<size_t>(c)];
    }
    uint8_t Pad(int32_t y, size_t i) const {
        const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
        return block[rowSize * static_cast<size_t>(y) + 3 * static_cast<size_t>(width) + i];
    }
};

TEST(PictureScale, ThinPicturesKeepTheirColoursInEveryRowAndColumn) {
    struct Case {
        int32_t width, height, toWidth, toHeight;
    };
    // The sizes the GL utility library's scaler got wrong: colours slid along
    // rows of 3 or 6 bytes, and the last row black where the height stays.
    const Case cases[] = {{1, 600, 1, 512}, {2, 600, 2, 512},     {600, 1, 512, 1},
                          {600, 2, 512, 2}, {300, 256, 256, 256}, {1, 3, 1, 4},
                          {3, 1, 4, 1},     {5, 7, 4, 8}};
    const uint8_t colour[3] = {200, 100, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> block =
            MakeBlock(c.width, c.height, [&](int32_t, int32_t, int ch) { return colour[ch]; });
        Scaled scaled{ScaleBlock(block.data(), c.width, c.height, c.toWidth, c.toHeight), c.toWidth,
                      c.toHeight};
        int wrong = 0;
        for (int32_t y = 0; y < c.toHeight; ++y) {
            for (int32_t x = 0; x < c.toWidth; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    wrong += scaled.At(x, y, ch) != colour[ch];
            for (size_t i = 0; 3 * static_cast<size_t>(c.toWidth) + i <
                               (3 * static_cast<size_t>(c.toWidth) + 3) / 4 * 4;
                 ++i)
                wrong += scaled.Pad(y, i) != 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureScale, EachPixelIsTheAverageOfTheAreaUnderIt) {
    // Across: 4 to 2 averages pairs; 3 to 2 takes one and a half each; 2 to 4
    // doubles each pixel. The rows likewise, down the picture.
    const std::vector<uint8_t> four =
        MakeBlock(4, 1, [](int32_t x, int32_t, int c) { return static_cast<uint8_t>(10 * x + c); });
    Scaled halved{ScaleBlock(four.data(), 4, 1, 2, 1), 2, 1};
    EXPECT_EQ(halved.At(0, 0, 0), 5);  // (0 + 10) / 2
    EXPECT_EQ(halved.At(1, 0, 0), 25); // (20 + 30) / 2
    EXPECT_EQ(halved.At(1, 0, 2), 27);

    const std::vector<uint8_t> three = MakeBlock(
        3, 1, [](int32_t x, int32_t, int) { return static_cast<uint8_t>(x == 1 ? 90 : 0); });
    Scaled two{ScaleBlock(three.data(), 3, 1, 2, 1), 2, 1};
    EXPECT_EQ(two.At(0, 0, 1), 30); // (0 + 90 / 2) / 1.5
    EXPECT_EQ(two.At(1, 0, 1), 30);

    const std::vector<uint8_t> column = MakeBlock(
        1, 2, [](int32_t, int32_t y, int) { return static_cast<uint8_t>(y == 0 ? 40 : 200); });
    Scaled doubled{ScaleBlock(column.data(), 1, 2, 1, 4), 1, 4};
    EXPECT_EQ(doubled.At(0, 0, 0), 40);
    EXPECT_EQ(doubled.At(0, 1, 0), 40);
    EXPECT_EQ(doubled.At(0, 2, 0), 200);
    EXPECT_EQ(doubled.At(0, 3, 0), 200);

    // A gradient down 600 rows to 512: each row the mean of the rows under it.
    const std::vector<uint8_t> ramp = MakeBlock(
        1, 600, [](int32_t, int32_t y, int) { return static_cast<uint8_t>(y * 255 / 599); });
    Scaled shorter{ScaleBlock(ramp.data(), 1, 600, 1, 512), 1, 512};
    for (int32_t y = 0; y < 512; ++y) {
        const double start = y * 600.0 / 512, end = (y + 1) * 600.0 / 512;
        double sum = 0;
        for (int32_t row = static_cast<int32_t>(start); row < end; ++row)
            sum += (std::fmin(end, row + 1) - std::fmax(start, row)) * (row * 255 / 599);
        EXPECT_NEAR(shorter.At(0, y, 0), sum / (end - start), 0.51) << "row " << y;
    }
}

} // namespace
