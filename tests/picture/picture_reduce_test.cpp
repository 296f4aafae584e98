// Pictures decoded smaller than stored (PNG, TIFF): the reduction chosen
// against a model that tries every one, the pixels against a model of the
// averages, and a PNG beyond the cap shown through the load as it ships.
#include "picture/picture_load.h"
#include "picture/picture_reduce.h"

#include "texture/picture_scale.h"

#include "tests/picture/format_writers.h"
#include "tests/picture/picture_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The model: every whole reduction k from 1 to the longer side, the
// decoded sides ceil(side / k); of those that leave each side at least the
// texture's (TextureSide within the limit: the nearest power of two,
// computed here again) or whole, the decoded size of fewest pixels.
int32_t ModelTextureSide(int64_t side, int64_t limit) {
    const auto distance = [side](int64_t p) { return p > side ? p - side : side - p; };
    int64_t best = 1;
    for (int64_t p = 1; p <= (int64_t{1} << 30); p *= 2)
        if (distance(p) <= distance(best))
            best = p; // ties (side 3 between 2 and 4, 6 between 4 and 8) go up
    while (best > limit)
        best /= 2;
    return static_cast<int32_t>(best);
}
// The decoded size, width and height.
std::pair<int64_t, int64_t> ModelDecodedSize(int32_t width, int32_t height, int32_t limit) {
    const int64_t wantedWidth = std::min<int64_t>(ModelTextureSide(width, limit), width);
    const int64_t wantedHeight = std::min<int64_t>(ModelTextureSide(height, limit), height);
    std::pair<int64_t, int64_t> best{width, height};
    for (int32_t k = 1; k <= std::max(width, height); ++k) {
        const int64_t w = (int64_t{width} + k - 1) / k, h = (int64_t{height} + k - 1) / k;
        if (w >= wantedWidth && h >= wantedHeight && w * h < best.first * best.second)
            best = {w, h};
    }
    return best;
}

TEST(RowReduction, IsTheSmallestDecodedSizeThatStillGivesTheTexture) {
    struct Case {
        int32_t width, height, limit;
    };
    const Case cases[] = {
        {11648, 8736, 4096},  // a 100-megapixel camera's, before the window
        {17320, 11547, 4096}, // 200 megapixels
        {11648, 8736, 2048},  {11648, 8736, 1024},  {8192, 8192, 4096},   {8192, 8192, 2048},
        {6144, 4096, 4096}, // 6144 goes to 8192, within the limit 4096
        {6143, 4096, 4096},   {4096, 4096, 4096},   {3000, 2000, 4096}, // smaller: whole
        {30000, 100, 4096}, // a panorama: its short side holds it whole
        {100, 30000, 512},    {1, 1, 4096},         {1, 9000, 64},        {9000, 3, 2},
        {65535, 65535, 4096}, {65535, 65535, 8192}, {12289, 12289, 4096}, {12287, 12287, 4096},
    };
    for (const Case& c : cases) {
        const int32_t wantedWidth = TextureSide(c.width, c.limit);
        const int32_t wantedHeight = TextureSide(c.height, c.limit);
        const int32_t k = RowReduction(c.width, c.height, wantedWidth, wantedHeight);
        EXPECT_EQ(
            std::make_pair(int64_t{ReducedSide(c.width, k)}, int64_t{ReducedSide(c.height, k)}),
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

// The model of a reduction by k where k divides both sides: each pixel the
// rounded mean of its k x k stored pixels.
int ModelMean(Rgb& picture, int32_t k, int32_t x, int32_t y, int c) {
    int sum = 0;
    for (int32_t sy = y * k; sy < (y + 1) * k; ++sy)
        for (int32_t sx = x * k; sx < (x + 1) * k; ++sx)
            sum += picture.At(sx, sy)[c];
    return (sum + k * k / 2) / (k * k);
}

void ExpectReducedBy(Rgb& stored, int32_t k, DecodedPicture& decoded) {
    ASSERT_NE(decoded.block, nullptr) << decoded.reason;
    ASSERT_EQ(decoded.width, stored.width / k);
    ASSERT_EQ(decoded.height, stored.height / k);
    const int32_t rowSize = (3 * decoded.width + 3) / 4 * 4;
    int wrong = 0;
    for (int32_t y = 0; y < decoded.height; ++y)
        for (int32_t x = 0; x < decoded.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The block is bottom row first.
                const int got = decoded.block[(decoded.height - 1 - y) * rowSize + 3 * x + c];
                const int expected = ModelMean(stored, k, x, y, c);
                if (std::abs(got - expected) > 1 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << got
                                  << ", the mean of its run " << expected;
            }
    EXPECT_EQ(wrong, 0);
}

class ReducedDecodeTest : public PictureFolderTest {};

TEST_F(ReducedDecodeTest, PngAndTiffRowsAreAveragedIntoTheSmallerPicture) {
    // 1024 x 512 within 64: a texture of 64 x 64, and 8 the largest
    // reduction still leaving 64 rows (9 leaves 57): 128 x 64.
    Rgb stored = Pattern(1024, 512);
    ASSERT_EQ(RowReduction(1024, 512, 64, 64), 8);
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
        ExpectReducedBy(stored, 8, decoded);
        EXPECT_STREQ(decoded.reason, "");
        ReleaseMemory(decoded.block);
    }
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

TEST_F(ReducedDecodeTest, APngBeyondTheCapIsShownThroughTheLoadAsItShips) {
    // 10240 x 9216, 283 MB as a whole block, beyond the cap of 256 MiB:
    // refused from its header before. Decoded at half each side (5120 x
    // 4608) and kept at 4096 x 4096, as the load does before any window.
    const std::string path = WriteSolidPng(Path("94mp.png"), 10240, 9216);
    const PictureShell shell = {RefuseOther, NoWindow};
    Texels texels;
    Prepare(path, shell, texels);
    ASSERT_EQ(texels.width, 4096);
    ASSERT_EQ(texels.height, 4096);
    EXPECT_TRUE(Near(texels.At(0, 0), 0x2090E0, 0));
    EXPECT_TRUE(Near(texels.At(4095, 4095), 0x2090E0, 0));
}

} // namespace
