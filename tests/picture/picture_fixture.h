// Pictures the picture tests write with the formats' own libraries (libjpeg,
// libpng) or by hand (TGA), and what they read back: the texels the texture
// is handed, compared within JPEG's losses, and standard error line by line.
#pragma once

#include "core/memory.h"
#include "picture/picture_load.h"
#include "tests/app/sdl/message_capture.h"
#include "tests/texture/exif_table.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// A picture top row first, 3 bytes a pixel.
struct Rgb {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t* At(int32_t x, int32_t y) { return &pixels[3 * (size_t(y) * width + x)]; }
};

// Four quadrants, red, green / blue, yellow: every turn and mirror of it
// looks different.
inline const uint32_t quadrantColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
inline uint32_t QuadrantColour(int32_t x, int32_t y, int32_t width, int32_t height) {
    return quadrantColours[(2 * y >= height ? 2 : 0) + (2 * x >= width ? 1 : 0)];
}

// What a camera stores for an upright shownWidth x shownHeight picture of
// quadrants when it writes the orientation o instead of turning the pixels.
inline Rgb StoredQuadrants(const ExifOrientationRow& o, int32_t shownWidth, int32_t shownHeight) {
    const bool quarter = TurnsAQuarter(o);
    Rgb stored;
    stored.width = quarter ? shownHeight : shownWidth;
    stored.height = quarter ? shownWidth : shownHeight;
    stored.pixels.resize(3 * size_t(stored.width) * stored.height);
    for (int32_t y = 0; y < stored.height; ++y) {
        for (int32_t x = 0; x < stored.width; ++x) {
            int32_t sx = 0, sy = 0;
            ShownAt(o, x, y, shownWidth, shownHeight, sx, sy);
            const uint32_t colour = QuadrantColour(sx, sy, shownWidth, shownHeight);
            uint8_t* p = stored.At(x, y);
            p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour);
        }
    }
    return stored;
}

// The TIFF data of an EXIF block with one entry in IFD0: the orientation,
// big-endian ("MM"), as written by hand from the TIFF 6 layout.
inline std::string TiffWithOrientation(int32_t value) {
    std::string tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};  // header, IFD0 at 8
    tiff += std::string{0, 1};                         // one entry
    tiff += std::string{0x01, 0x12, 0, 3, 0, 0, 0, 1}; // tag 274, SHORT, 1 value
    tiff += std::string{0, char(value), 0, 0};         // the value, left-justified
    tiff += std::string(4, '\0');                      // no next IFD
    return tiff;
}

enum class Ink { Rgb, AdobeCmyk, PlainCmyk, Ycck };

// A JPEG of the picture at quality 100, with an EXIF segment when exif is
// above 0 and the ICC profile given. The inks, for CMYK and YCCK, as each kind of writer stores
// them.
inline std::string WriteJpeg(const std::string& path, Rgb picture, int32_t exif, Ink ink = Ink::Rgb,
                             const std::string& profile = "") {
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = unsigned(picture.width);
    info.image_height = unsigned(picture.height);
    const bool cmyk = ink != Ink::Rgb;
    info.input_components = cmyk ? 4 : 3;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (ink == Ink::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // libjpeg marks CMYK with Adobe's segment; a writer that does not, and
    // stores plain inks, leaves it out.
    if (ink == Ink::PlainCmyk)
        info.write_Adobe_marker = FALSE;
    jpeg_start_compress(&info, TRUE);
    if (!profile.empty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.data()),
                               unsigned(profile.size()));
    if (exif > 0) {
        const std::string app1 = std::string("Exif\0\0", 6) + TiffWithOrientation(exif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                          unsigned(app1.size()));
    }
    std::vector<uint8_t> row(size_t(info.input_components) * picture.width);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (!cmyk) {
                std::copy(p, p + 3, &row[3 * size_t(x)]);
                continue;
            }
            // Ink amounts: the colour's complement, no black, which the
            // colours here need none of; Adobe's writers store 255 - amount.
            for (int c = 0; c < 3; ++c) {
                const uint8_t amount = uint8_t(255 - p[c]);
                row[4 * size_t(x) + c] = ink == Ink::PlainCmyk ? amount : uint8_t(255 - amount);
            }
            row[4 * size_t(x) + 3] = ink == Ink::PlainCmyk ? 0 : 255;
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return path;
}

inline std::string WritePng(const std::string& path, Rgb picture, int32_t exif) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::string tiff = TiffWithOrientation(exif);
    if (exif > 0)
        png_set_eXIf_1(png, info, png_uint_32(tiff.size()),
                       reinterpret_cast<png_bytep>(tiff.data()));
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y)
        png_write_row(png, picture.At(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// An uncompressed 24-bit TGA, stored top row first (descriptor bit 5) or,
// as the format's default, bottom row first.
inline std::string WriteTga(const std::string& path, Rgb picture, bool topFirst) {
    std::string bytes(18, '\0');
    bytes[2] = 2; // true colour, uncompressed
    bytes[12] = char(picture.width & 0xFF), bytes[13] = char(picture.width >> 8);
    bytes[14] = char(picture.height & 0xFF), bytes[15] = char(picture.height >> 8);
    bytes[16] = 24;
    bytes[17] = topFirst ? 0x20 : 0;
    for (int32_t row = 0; row < picture.height; ++row) {
        const int32_t y = topFirst ? row : picture.height - 1 - row;
        for (int32_t x = 0; x < picture.width; ++x)
            for (int c = 2; c >= 0; --c)
                bytes.push_back(char(picture.At(x, y)[c]));
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What the texture is handed, pixel (x, y) from the top left.
struct Texels {
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    ~Texels() { ReleaseMemory(pixels); }
    const uint8_t* At(int32_t x, int32_t y) const {
        const int32_t rowSize = (3 * width + 3) / 4 * 4;
        return pixels + (height - 1 - y) * rowSize + 3 * x;
    }
};

// The colour is close to the expected one: JPEG's losses, a few levels.
inline ::testing::AssertionResult Near(const uint8_t* p, uint32_t colour, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        const int expected = int(colour >> (16 - 8 * c)) & 0xFF;
        if (std::abs(p[c] - expected) > tolerance)
            return ::testing::AssertionFailure() << "(" << int(p[0]) << ", " << int(p[1]) << ", "
                                                 << int(p[2]) << ") for " << std::hex << colour;
    }
    return ::testing::AssertionSuccess();
}

// Standard error while fn runs, line by line.
template <typename Fn> std::vector<std::string> StandardErrorOf(Fn fn) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(capture);
    std::vector<std::string> lines;
    char line[1024];
    while (std::fgets(line, sizeof line, capture) != nullptr)
        lines.emplace_back(line);
    std::fclose(capture);
    return lines;
}

// What the load handed the shell's warn, in order: "path|text|caption",
// the caption empty for a decoder's warning.
inline std::vector<std::string> pictureWarnings;
inline void RecordPictureWarning(const char* path, const char* text, const char* caption) {
    pictureWarnings.push_back(std::string(path) + "|" + text + "|" +
                              (caption != nullptr ? caption : ""));
}

// A folder of the test's own, with the message boxes and the warnings
// captured; Prepare reads
// a picture as the texture gets it, through the given shell.
class PictureFolderTest : public ::testing::Test {
  protected:
    std::string folder;
    void SetUp() override {
        std::string name = ::testing::TempDir() + "quorrelin-picture.XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        StartCapturingMessages();
        pictureWarnings.clear();
    }
    void TearDown() override {
        RestorePlatform();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    static void Prepare(const std::string& path, const PictureShell& shell, Texels& texels) {
        char reason[256] = "";
        ASSERT_TRUE(PreparePicture(path.c_str(), shell, reason)) << reason;
        TakePreparedPicture(MakeCountedString("unused"), texels.width, texels.height,
                            texels.pixels);
    }
};
