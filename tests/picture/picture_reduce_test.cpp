// Pictures decoded smaller than stored (PNG, TIFF): the size chosen against
// a model that tries every reduction, the pixels against a model of the
// averages, and a PNG beyond the cap shown through the load as it ships.
#include "picture/picture_load.h"
#include "picture/picture_reduce.h"

#include "texture/picture_scale.h"

#include "tests/picture/format_writers.h"
#include "tests/picture/picture_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The model: the square of the shorter side S wants the texture side T,
// TextureSide computed here again (the nearest power of two, ties going
// up, halved to the limit); of the reductions k whose sides
// ceil(side / k) are each at least T (or whole), the one of fewest pixels;
// then only the square, reduced, where k is above 1 or the whole reduced
// picture is beyond the cap (256 MiB, rows padded to 4 bytes).
int32_t ModelTextureSide(int64_t side, int64_t limit) {
    const auto distance = [side](int64_t p) { return p > side ? p - side : side - p; };
    int64_t best = 1;
    for (int64_t p = 1; p <= (int64_t{1} << 30); p *= 2)
        if (distance(p) <= distance(best))
            best = p;
    while (best > limit)
        best /= 2;
    return static_cast<int32_t>(best);
}
// The decoded size, width and height.
std::pair<int64_t, int64_t> ModelDecodedSize(int32_t width, int32_t height, int32_t limit) {
    const int64_t shorter = std::min(width, height);
    const int64_t texture = ModelTextureSide(shorter, limit);
    int64_t best = 1, bestPixels = int64_t{width} * height;
    for (int32_t k = 1; k <= std::max(width, height); ++k) {
        const int64_t w = (int64_t{width} + k - 1) / k, h = (int64_t{height} + k - 1) / k;
        if (w >= std::min<int64_t>(texture, width) && h >= std::min<int64_t>(texture, height) &&
            w * h < bestPixels)
            best = k, bestPixels = w * h;
    }
    const int64_t w = (width + best - 1) / best, h = (height + best - 1) / best;
    const bool fitsWhole = (3 * w + 3) / 4 * 4 * h <= (int64_t{1} << 28);
    if (best == 1 && fitsWhole)
        return {w, h};
    const int64_t side = (shorter + best - 1) / best;
    return {side, side};
}

TEST(PlanRows, IsTheSmallestDecodedSizeThatStillGivesTheTexture) {
    struct Case {
        int32_t width, height, limit;
    };
    const Case cases[] = {
        {11648, 8736, 4096},  // a 100-megapixel camera's, before the window
        {8736, 11648, 4096},  // the same, upright
        {17320, 11547, 4096}, // 200 megapixels
        {11648, 8736, 2048},  {11648, 8736, 1024},  {8192, 8192, 4096}, {8192, 8192, 2048},
        {12289, 12289, 4096}, {12287, 12287, 4096}, {8190, 8190, 4096}, // 8190 stays whole
        {6144, 4096, 4096},   {3000, 2000, 4096},   {4096, 4096, 4096}, // whole
        {30000, 100, 4096},   // a panorama within the cap: whole
        {100000, 1000, 4096}, // one beyond it: its middle square alone
        {1000, 100000, 512},  {1, 1, 4096},         {1, 9000, 64},      {9000, 3, 2},
        {65535, 65535, 4096}, {65535, 65535, 8192}, {30000, 29999, 64},
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        PlannedSize(c.width, c.height, PlanRows(c.width, c.height, c.limit), width, height);
        EXPECT_EQ(std::make_pair(int64_t{width}, int64_t{height}),
                  ModelDecodedSize(c.width, c.height, c.limit))
            << c.width << " x " << c.height << " within " << c.limit;
    }
}

// A picture whose every pixel differs from its neighbours', so that a run
// averaged from the wrong rows or columns shows.
Rgb Pattern(int32_t width, int32_t height) {
    Rgb picture{width, height, std::vector<uint8_t>(3 * size_t(width) * size_t(height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.At(x, y);
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t((x ^ y) * 11);
        }
    return picture;
}

// The model of a reduction by k where k divides the sides: each pixel the
// rounded mean of its k x k stored pixels, from column left on.
int ModelMean(Rgb& picture, int32_t k, int32_t left, int32_t x, int32_t y, int c) {
    int sum = 0;
    for (int32_t sy = y * k; sy < (y + 1) * k; ++sy)
        for (int32_t sx = left + x * k; sx < left + (x + 1) * k; ++sx)
            sum += picture.At(sx, sy)[c];
    return (sum + k * k / 2) / (k * k);
}

// The middle square of a picture twice as wide as high, reduced by k.
void ExpectSquareReducedBy(Rgb& stored, int32_t k, DecodedPicture& decoded) {
    ASSERT_NE(decoded.block, nullptr) << decoded.reason;
    ASSERT_EQ(decoded.width, stored.height / k);
    ASSERT_EQ(decoded.height, stored.height / k);
    const int32_t left = stored.height / 2;
    const int32_t rowSize = (3 * decoded.width + 3) / 4 * 4;
    int wrong = 0;
    for (int32_t y = 0; y < decoded.height; ++y)
        for (int32_t x = 0; x < decoded.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The block is bottom row first.
                const int got = decoded.block[(decoded.height - 1 - y) * rowSize + 3 * x + c];
                const int expected = ModelMean(stored, k, left, x, y, c);
                if (std::abs(got - expected) > 1 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << got
                                  << ", the mean of its run " << expected;
            }
    EXPECT_EQ(wrong, 0);
}

class ReducedDecodeTest : public PictureFolderTest {};

TEST_F(ReducedDecodeTest, PngAndTiffRowsAreAveragedIntoTheSmallerPicture) {
    // 1024 x 512 within 64: its middle square, columns 256 to 767, wants
    // a texture of 64 x 64, and 8 is the largest reduction still leaving 64
    // rows (9 leaves 57): 64 x 64 of the square alone, the rest never kept.
    Rgb stored = Pattern(1024, 512);
    const std::string png = WritePng(Path("pattern.png"), stored, 0);
    const std::string tiff = WriteTiff(Path("pattern.tif"), stored, 0);
    for (const std::string& path : {png, tiff}) {
        SCOPED_TRACE(path);
        FILE* stream = std::fopen(path.c_str(), "rb");
        DecodedPicture decoded;
        if (path == png)
            DecodePng(stream, 64, decoded);
        else
            DecodeTiff(stream, 64, decoded);
        std::fclose(stream);
        ExpectSquareReducedBy(stored, 8, decoded);
        EXPECT_STREQ(decoded.reason, "");
        ReleaseMemory(decoded.block);
    }
}

TEST_F(ReducedDecodeTest, AReducedPngCutShortShowsEveryRunBeforeTheCut) {
    // The 1024 x 512 pattern within 64 is one band (about 4 MiB): cut at
    // half its bytes, it still shows its first rows, the rest black.
    Rgb stored = Pattern(1024, 512);
    const std::string path = WritePng(Path("pattern.png"), stored, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = Path("cut.png");
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    FILE* stream = std::fopen(cut.c_str(), "rb");
    DecodedPicture decoded;
    DecodePng(stream, 64, decoded);
    std::fclose(stream);
    ASSERT_NE(decoded.block, nullptr) << decoded.reason;
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 64);
    EXPECT_THAT(decoded.reason, ::testing::HasSubstr("cut short"));
    const int32_t rowSize = (3 * 64 + 3) / 4 * 4;
    // The top row (the block's last) is the means of the square's first run.
    const uint8_t* top = decoded.block + 63 * rowSize;
    for (int32_t x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(top[3 * x + c], ModelMean(stored, 8, 256, x, 0, c), 1) << x << ", " << c;
    // The bottom row, beyond the cut, black.
    for (int32_t i = 0; i < 3 * 64; ++i)
        ASSERT_EQ(decoded.block[i], 0) << i;
    ReleaseMemory(decoded.block);
}

// A PNG of one colour, row by row, at the fastest compression: a photo's
// size without a photo's pixels in memory.
std::string WriteSolidPng(const std::string& path, int32_t width, int32_t height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    std::vector<uint8_t> row(3 * size_t(width));
    for (size_t i = 0; i < row.size(); i += 3)
        row[i] = 0x20, row[i + 1] = 0x90, row[i + 2] = 0xE0;
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

int32_t NoWindow() {
    return 0;
}
void RefuseOther(const char*, PictureKind, FILE*, DecodedPicture& picture) {
    std::snprintf(picture.reason, sizeof picture.reason, "not a picture the program can read");
}

TEST_F(ReducedDecodeTest, APanoramaBeyondTheCapIsShownThroughTheLoadAsItShips) {
    // 100000 x 1000, 300 MB as a whole block, beyond the cap of 256 MiB:
    // refused from its header before. Its middle square alone is kept,
    // 1000 x 1000, and made 1024 x 1024 before any window.
    const std::string path = WriteSolidPng(Path("panorama.png"), 100000, 1000);
    const PictureShell shell = {RefuseOther, NoWindow, RecordPictureWarning};
    Texels texels;
    Prepare(path, shell, texels);
    ASSERT_EQ(texels.width, 1024);
    ASSERT_EQ(texels.height, 1024);
    EXPECT_TRUE(Near(texels.At(0, 0), 0x2090E0, 0));
    EXPECT_TRUE(Near(texels.At(1023, 1023), 0x2090E0, 0));
}

} // namespace
