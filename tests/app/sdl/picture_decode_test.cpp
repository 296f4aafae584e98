// The native program's own JPEG and PNG decoding, on files the test makes
// with libjpeg and libpng: photos turned upright by every EXIF orientation,
// CMYK and YCCK JPEGs in their colours, TGA by its name, large JPEGs decoded
// small, and broken files told about in lines of ours alone.
#include "app/sdl/picture_decoded.h"
#include "app/sdl/picture_load.h"

#include "core/memory.h"
#include "tests/app/sdl/message_capture.h"
#include "tests/texture/exif_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A picture top row first, 3 bytes a pixel.
struct Rgb {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t* At(int32_t x, int32_t y) { return &pixels[3 * (size_t(y) * width + x)]; }
};

// Four quadrants, red, green / blue, yellow: every turn and mirror of it
// looks different.
const uint32_t quadrantColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
uint32_t QuadrantColour(int32_t x, int32_t y, int32_t width, int32_t height) {
    return quadrantColours[(2 * y >= height ? 2 : 0) + (2 * x >= width ? 1 : 0)];
}

// What a camera stores for an upright shownWidth x shownHeight picture of
// quadrants when it writes the orientation o instead of turning the pixels.
Rgb StoredQuadrants(const ExifOrientationRow& o, int32_t shownWidth, int32_t shownHeight) {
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
std::string TiffWithOrientation(int32_t value) {
    std::string tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};  // header, IFD0 at 8
    tiff += std::string{0, 1};                         // one entry
    tiff += std::string{0x01, 0x12, 0, 3, 0, 0, 0, 1}; // tag 274, SHORT, 1 value
    tiff += std::string{0, char(value), 0, 0};         // the value, left-justified
    tiff += std::string(4, '\0');                      // no next IFD
    return tiff;
}

enum class Ink { Rgb, AdobeCmyk, PlainCmyk, Ycck };

// A JPEG of the picture at quality 100, with an EXIF segment when exif is
// above 0. The inks, for CMYK and YCCK, as each kind of writer stores them.
std::string WriteJpeg(const std::string& path, Rgb picture, int32_t exif, Ink ink = Ink::Rgb) {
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

std::string WritePng(const std::string& path, Rgb picture, int32_t exif) {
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
std::string WriteTga(const std::string& path, Rgb picture, bool topFirst) {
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
::testing::AssertionResult Near(const uint8_t* p, uint32_t colour, int tolerance) {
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

class PictureDecodeTest : public ::testing::Test {
  protected:
    std::string folder;
    void SetUp() override {
        std::string name = ::testing::TempDir() + "quorrelin-decode.XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        StartCapturingMessages();
    }
    void TearDown() override {
        RestorePlatform();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // The picture as the texture gets it, asserting that it is shown.
    void Prepare(const std::string& path, Texels& texels) {
        char reason[256] = "";
        ASSERT_TRUE(PreparePicture(path.c_str(), reason)) << reason;
        TakePreparedPicture(MakeCountedString("unused"), texels.width, texels.height,
                            texels.pixels);
    }
};

// Upright 16 x 8 (wider than high, so that a missed quarter turn shows in
// the size), checked in the middle of each quadrant.
void ExpectUprightQuadrants(const Texels& texels, int tolerance) {
    ASSERT_EQ(texels.width, 16);
    ASSERT_EQ(texels.height, 8);
    EXPECT_TRUE(Near(texels.At(3, 1), quadrantColours[0], tolerance)) << "top left";
    EXPECT_TRUE(Near(texels.At(12, 1), quadrantColours[1], tolerance)) << "top right";
    EXPECT_TRUE(Near(texels.At(3, 6), quadrantColours[2], tolerance)) << "bottom left";
    EXPECT_TRUE(Near(texels.At(12, 6), quadrantColours[3], tolerance)) << "bottom right";
}

TEST_F(PictureDecodeTest, PhotosOfEveryExifOrientationComeOutUpright) {
    for (const ExifOrientationRow& o : exifOrientations) {
        const Rgb stored = StoredQuadrants(o, 16, 8);
        for (const char* format : {"jpg", "png"}) {
            SCOPED_TRACE(testing::Message() << format << ", orientation " << o.value);
            const std::string name = "o" + std::to_string(o.value) + "." + format;
            const std::string path = std::string(format) == "jpg"
                                         ? WriteJpeg(Path(name), stored, o.value)
                                         : WritePng(Path(name), stored, o.value);
            Texels texels;
            Prepare(path, texels);
            ExpectUprightQuadrants(texels, std::string(format) == "jpg" ? 40 : 0);
        }
    }
    // Without an EXIF segment a picture stays as stored.
    const Rgb sideways = StoredQuadrants(exifOrientations[5], 16, 8);
    Texels texels;
    Prepare(WriteJpeg(Path("plain.jpg"), sideways, 0), texels);
    EXPECT_EQ(texels.width, 8);
    EXPECT_EQ(texels.height, 16);
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PictureDecodeTest, CmykAndYcckJpegsShowTheirColours) {
    const Rgb upright = StoredQuadrants(exifOrientations[0], 16, 8);
    for (Ink ink : {Ink::AdobeCmyk, Ink::PlainCmyk, Ink::Ycck}) {
        SCOPED_TRACE(testing::Message() << "inks " << int(ink));
        Texels texels;
        Prepare(WriteJpeg(Path("cmyk" + std::to_string(int(ink)) + ".jpg"), upright, 0, ink),
                texels);
        ExpectUprightQuadrants(texels, 40);
    }
}

TEST_F(PictureDecodeTest, TgaIsReadByItsNameInAnyCase) {
    const Rgb upright = StoredQuadrants(exifOrientations[0], 16, 8);
    for (const char* name : {"picture.tga", "PICTURE.TGA", "picture.Tga"}) {
        for (bool topFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << name << (topFirst ? ", top" : ", bottom") << " row first");
            Texels texels;
            Prepare(WriteTga(Path(name), upright, topFirst), texels);
            ExpectUprightQuadrants(texels, 0);
        }
    }
}

TEST_F(PictureDecodeTest, LargeJpegsAreDecodedNoLargerThanWanted) {
    Rgb picture;
    picture.width = 1200, picture.height = 900;
    picture.pixels.assign(3 * size_t(1200) * 900, 128);
    const std::string path = WriteJpeg(Path("large.jpg"), picture, 0);
    struct Case {
        int32_t maxSide, width, height;
    };
    // Wanted 256 x 256: 2/8 gives 300 x 225, too few rows; 3/8 450 x 338.
    // Wanted 1024: the whole. No bound: the whole.
    for (Case c :
         {Case{256, 450, 338}, Case{512, 750, 563}, Case{1024, 1200, 900}, Case{0, 1200, 900}}) {
        SCOPED_TRACE(c.maxSide);
        FILE* stream = std::fopen(path.c_str(), "rb");
        DecodedPicture decoded;
        DecodeJpeg(stream, c.maxSide, decoded);
        std::fclose(stream);
        ASSERT_NE(decoded.block, nullptr) << decoded.reason;
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        ReleaseMemory(decoded.block);
    }
}

// The file's first bytes, keep of them, or half the file for 0.
std::string Cut(const std::string& path, size_t keep) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = path + "." + std::to_string(keep) + ".cut";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, keep > 0 ? keep : bytes.size() / 2);
    return cut;
}

TEST_F(PictureDecodeTest, BrokenFilesAreToldInLinesOfOursAlone) {
    Rgb picture;
    picture.width = 64, picture.height = 64;
    picture.pixels.resize(3 * 64 * 64);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint8_t(i * 37 % 251);
    const std::string png = WritePng(Path("p.png"), picture, 0);
    const std::string jpeg = WriteJpeg(Path("p.jpg"), picture, 0);
    const std::string pngBody = Cut(png, 0), jpegBody = Cut(jpeg, 0);
    // Cut inside the pixels: shown, with a warning of ours naming the file.
    for (const std::string& path : {pngBody, jpegBody}) {
        SCOPED_TRACE(path);
        Texels texels;
        const std::vector<std::string> lines = StandardErrorOf([&] { Prepare(path, texels); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], StartsWith("quorrelin: " + path +
                                         ": warning: the picture is "
                                         "damaged or cut short"));
        EXPECT_EQ(texels.width, 64);
    }
    // Cut inside the headers: refused with the library's reason, nothing on
    // standard error. The TIFF (SDL2_image's, through libtiff) is a header
    // whose first directory lies past the end of the file.
    const std::string tiff = Path("cut.tif");
    std::ofstream(tiff, std::ios::binary) << std::string{'I', 'I', 42, 0, 0, 0x10, 0, 0};
    for (const std::string& path : {Cut(png, 40), Cut(jpeg, 200), tiff}) {
        SCOPED_TRACE(path);
        char reason[256] = "";
        bool shown = true;
        const std::vector<std::string> lines =
            StandardErrorOf([&] { shown = PreparePicture(path.c_str(), reason); });
        EXPECT_FALSE(shown);
        EXPECT_THAT(reason, StartsWith("not a picture the program can read (lib"));
        EXPECT_TRUE(lines.empty()) << lines[0];
    }
    EXPECT_TRUE(capturedMessages.empty());
}

} // namespace
