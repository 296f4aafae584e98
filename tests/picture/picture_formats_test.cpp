// The native program's TIFF, WebP and GIF decoders, and what every decoder
// owes a picture as its maker meant it: the orientation wherever the format
// keeps it, the ICC profile's colours, the rows before a cut; and pictures
// too large refused from their headers alone, SVG drawings in one line.
#include "picture/picture_load.h"

#include "tests/picture/format_writers.h"
#include "tests/picture/picture_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The program's own decoders alone: the shell's reader refuses everything.
void RefuseOther(const char*, PictureKind, FILE*, DecodedPicture& picture) {
    std::snprintf(picture.reason, sizeof picture.reason, "not a picture the program can read");
}
int32_t NoWindow() {
    return 0;
}
const PictureShell decodersAlone = {RefuseOther, NoWindow, RecordPictureWarning};

class PictureFormatsTest : public PictureFolderTest {
  protected:
    void Prepare(const std::string& path, Texels& texels) {
        PictureFolderTest::Prepare(path, decodersAlone, texels);
    }
    std::string Refusal(const std::string& path) {
        char reason[256] = "";
        EXPECT_FALSE(PreparePicture(path.c_str(), decodersAlone, reason)) << path;
        return reason;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
};

// Upright 16 x 8 (wider than high, so that a missed quarter turn shows),
// as the texture gets it: its middle square, 8 x 8, the quadrants in its
// corners.
void ExpectUprightQuadrants(const Texels& texels) {
    ASSERT_EQ(texels.width, 8);
    ASSERT_EQ(texels.height, 8);
    EXPECT_TRUE(Near(texels.At(1, 1), quadrantColours[0], 0)) << "top left";
    EXPECT_TRUE(Near(texels.At(6, 1), quadrantColours[1], 0)) << "top right";
    EXPECT_TRUE(Near(texels.At(1, 6), quadrantColours[2], 0)) << "bottom left";
    EXPECT_TRUE(Near(texels.At(6, 6), quadrantColours[3], 0)) << "bottom right";
}

TEST_F(PictureFormatsTest, EveryOrientationAFormatKeepsComesOutUpright) {
    // TIFF's own tag, WebP's EXIF chunk, a PNG's eXIf after its image data.
    for (const ExifOrientationRow& o : exifOrientations) {
        const Rgb stored = StoredQuadrants(o, 16, 8);
        const std::string n = std::to_string(o.value);
        for (const std::string& path : {WriteTiff(Path("o" + n + ".tif"), stored, o.value),
                                        WriteWebp(Path("o" + n + ".webp"), stored, o.value),
                                        WritePngAfter(Path("o" + n + ".png"), stored, o.value)}) {
            SCOPED_TRACE(path);
            Texels texels;
            Prepare(path, texels);
            ExpectUprightQuadrants(texels);
        }
    }
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PictureFormatsTest, AWebpIsDecodedSmallInItsProportions) {
    // 32 x 16 wanted at most 8 a side: its middle square, 16, is shown at
    // 8, so libwebp scales it by half, to 16 x 8, the quadrants in place.
    const std::string path =
        WriteWebp(Path("q.webp"), StoredQuadrants(exifOrientations[0], 32, 16), 0);
    FILE* stream = std::fopen(path.c_str(), "rb");
    DecodedPicture decoded;
    DecodeWebp(stream, 8, decoded);
    std::fclose(stream);
    ASSERT_NE(decoded.block, nullptr) << decoded.reason;
    EXPECT_EQ(decoded.width, 16);
    EXPECT_EQ(decoded.height, 8);
    // Bottom row first: row 7 of the block is the picture's top.
    const size_t rowSize = (3 * 16 + 3) / 4 * 4;
    EXPECT_TRUE(Near(decoded.block + rowSize * 7 + 3 * 1, quadrantColours[0], 0)) << "top left";
    EXPECT_TRUE(Near(decoded.block + 3 * 14, quadrantColours[3], 0)) << "bottom right";
    ReleaseMemory(decoded.block);
}

TEST_F(PictureFormatsTest, GifsShowTheirFirstImageInItsColours) {
    const Rgb upright = StoredQuadrants(exifOrientations[0], 16, 8);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        Texels texels;
        Prepare(WriteGif(Path(interlaced ? "i.gif" : "p.gif"), upright, interlaced, false), texels);
        ExpectUprightQuadrants(texels);
    }
    // Its transparent colour shows black, whatever colour the palette gives
    // it (white): here in the yellow quadrant's place.
    Rgb marked = upright;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            if (QuadrantColour(x, y, 16, 8) == quadrantColours[3])
                marked.At(x, y)[0] = marked.At(x, y)[1] = marked.At(x, y)[2] = 0;
    Texels texels;
    Prepare(WriteGif(Path("t.gif"), marked, true, true), texels);
    EXPECT_TRUE(Near(texels.At(6, 6), 0x000000, 0));
    EXPECT_TRUE(Near(texels.At(1, 1), quadrantColours[0], 0));
}

TEST_F(PictureFormatsTest, AnEmbeddedProfileGivesTheColoursInSrgb) {
    // Stored pure red, under a profile whose red primary is sRGB's blue:
    // shown blue. Grey stays grey (the same white and tone curve).
    const std::string profile = SwappedPrimariesProfile();
    Rgb picture;
    picture.width = 16, picture.height = 8;
    picture.pixels.resize(3 * 16 * 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t* p = picture.At(x, y);
            p[0] = x < 8 ? 255 : 128, p[1] = x < 8 ? 0 : 128, p[2] = x < 8 ? 0 : 128;
        }
    struct Case {
        std::string path;
        int tolerance; // JPEG's losses
    };
    for (const Case& c : {Case{WritePngAfter(Path("icc.png"), picture, 0, profile), 3},
                          Case{WriteTiff(Path("icc.tif"), picture, 0, profile), 3},
                          Case{WriteWebp(Path("icc.webp"), picture, 0, profile), 3},
                          Case{WriteJpeg(Path("icc.jpg"), picture, 0, Ink::Rgb, profile), 12}}) {
        SCOPED_TRACE(c.path);
        Texels texels;
        Prepare(c.path, texels);
        // The middle square: columns 4 to 11 of the picture's 16.
        ASSERT_EQ(texels.width, 8);
        EXPECT_TRUE(Near(texels.At(1, 4), 0x0000FF, c.tolerance)) << "red as stored";
        EXPECT_TRUE(Near(texels.At(6, 4), 0x808080, c.tolerance)) << "grey as stored";
    }
}

// The file's first keep bytes, as another file.
std::string Cut(const std::string& path, size_t keep) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path + ".cut", std::ios::binary) << bytes.substr(0, keep);
    return path + ".cut";
}

TEST_F(PictureFormatsTest, APictureCutShortShowsTheRowsBeforeTheCut) {
    // Noise, which compresses to speak of nothing, so that a cut at two
    // thirds of the file falls about two thirds down the rows. The rows above
    // it show as the whole file shows them; the last row is black (grey for
    // libjpeg).
    Rgb picture;
    picture.width = 32, picture.height = 32;
    picture.pixels.resize(3 * 32 * 32);
    uint32_t noise = 12345;
    for (uint8_t& byte : picture.pixels) {
        noise = noise * 1103515245u + 12345u;
        byte = uint8_t(noise >> 16);
    }
    // (A TIFF cut short loses its directory, which libtiff writes last.)
    for (const std::string& path :
         {WritePngAfter(Path("cut.png"), picture, 0), WriteJpeg(Path("cut.jpg"), picture, 0)}) {
        SCOPED_TRACE(path);
        Texels whole;
        Prepare(path, whole);
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::string cut = Cut(path, size_t(in.tellg()) * 2 / 3);
        Texels texels;
        pictureWarnings.clear();
        const std::vector<std::string> lines = StandardErrorOf([&] { Prepare(cut, texels); });
        EXPECT_TRUE(lines.empty()) << lines[0];
        ASSERT_EQ(pictureWarnings.size(), 1u);
        EXPECT_THAT(pictureWarnings[0], StartsWith(cut + "|the picture is damaged or cut short"));
        ASSERT_EQ(texels.width, 32);
        for (int32_t y = 0; y < 8; ++y)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(texels.At(0, y)), 3 * 32),
                      std::string(reinterpret_cast<const char*>(whole.At(0, y)), 3 * 32))
                << "row " << y;
        const bool jpeg = path.find(".jpg") != std::string::npos;
        EXPECT_TRUE(Near(texels.At(16, 31), jpeg ? 0x808080 : 0, jpeg ? 4 : 0));
    }
}

TEST_F(PictureFormatsTest, APngThatOnlyWarnsIsToldInOurLineAlone) {
    // A text chunk with a wrong CRC: libpng warns and goes on; its own
    // handler would print "libpng warning: tEXt: CRC error" on standard
    // error. The warning is the shell's to say, in its line.
    const Rgb upright = StoredQuadrants(exifOrientations[0], 16, 8);
    const std::string path = WritePngAfter(Path("warns.png"), upright, 0, "", true);
    Texels texels;
    const std::vector<std::string> lines = StandardErrorOf([&] { Prepare(path, texels); });
    EXPECT_TRUE(lines.empty()) << lines[0];
    ASSERT_EQ(pictureWarnings.size(), 1u);
    EXPECT_EQ(pictureWarnings[0], path + "|the picture may be damaged (libpng: tEXt: CRC error)|");
    ExpectUprightQuadrants(texels);
}

// Headers laid out by hand (each format's documentation) for pictures far
// beyond the cap, with nothing behind them.
std::string Little16(uint32_t v) {
    return {char(v), char(v >> 8)};
}
std::string Little32(uint32_t v) {
    return Little16(v) + Little16(v >> 16);
}
std::string TiffEntry(uint16_t tag, uint16_t type, uint32_t value) {
    return Little16(tag) + Little16(type) + Little32(1) + Little32(value);
}

TEST_F(PictureFormatsTest, PicturesTooLargeAreRefusedFromTheirHeaders) {
    // TIFF: the first directory, one strip the file does not hold. Rows of
    // 30 million pixels, 90 MB each, which libtiff gives whole: no
    // reduction brings that within reach (a photo's size of any shape is
    // decoded smaller, and refused only at its missing strip).
    std::string tiff = "II*" + std::string(1, '\0') + Little32(8) + Little16(8);
    for (const std::string& entry :
         {TiffEntry(256, 4, 30000000), TiffEntry(257, 4, 10), TiffEntry(258, 3, 8),
          TiffEntry(259, 3, 1), TiffEntry(262, 3, 1), TiffEntry(273, 4, 200), TiffEntry(278, 4, 10),
          TiffEntry(279, 4, 900000000)})
        tiff += entry;
    tiff += Little32(0);
    // GIF: a screen and an image of 65535 x 65535.
    const std::string gif = "GIF89a" + Little16(65535) + Little16(65535) +
                            std::string("\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0", 14) +
                            Little16(65535) + Little16(65535) +
                            std::string("\0\x02\x02\x44\x01\0;", 7);
    // GIF: a small screen, its image beyond it.
    const std::string gifImage = "GIF89a" + Little16(8) + Little16(8) +
                                 std::string("\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0", 14) +
                                 Little16(65535) + Little16(40000) +
                                 std::string("\0\x02\x02\x44\x01\0;", 7);
    // WebP, lossless: 16384 x 16384.
    const std::string webp = "RIFF" + Little32(30) + "WEBPVP8L" + Little32(17) + "\x2f" +
                             Little32(16383 | 16383u << 14) + std::string(12, '\0');
    // JPEG, progressive (which keeps the whole picture's coefficients): its
    // frame header behind 64 KiB of comments, beyond what the probe reads;
    // refused from libjpeg's reading of the header, before any pixel.
    std::string jpeg = "\xff\xd8";
    for (int i = 0; i < 2; ++i)
        jpeg += std::string("\xff\xfe\xff\xff", 4) + std::string(0xFFFD, 'c');
    jpeg +=
        std::string("\xff\xc2\0\x11\x08\xfd\xe8\xfd\xe8\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 19);
    jpeg += std::string("\xff\xda\0\x0c\x03\x01\0\x02\x11\x03\x11\0\x3f\0", 14);
    struct Case {
        std::string name, bytes, size;
    };
    for (const Case& c :
         {Case{"huge.tif", tiff, "30000000 x 10"}, Case{"huge.gif", gif, "65535 x 65535"},
          Case{"image.gif", gifImage, "65535 x 40000"}, Case{"huge.webp", webp, "16384 x 16384"},
          Case{"huge.jpg", jpeg, "65000 x 65000"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Refusal(WriteBytes(c.name, c.bytes)),
                    StartsWith("the picture is " + c.size + " pixels, larger than the program"));
    }
}

// A sequential JPEG of one colour, row by row (a photo's size without a
// photo's pixels in memory).
std::string WriteSolidJpeg(const std::string& path, int32_t width, int32_t height,
                           uint32_t colour) {
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = unsigned(width);
    info.image_height = unsigned(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(3 * size_t(width));
    for (size_t i = 0; i < row.size(); i += 3)
        row[i] = uint8_t(colour >> 16), row[i + 1] = uint8_t(colour >> 8),
        row[i + 2] = uint8_t(colour);
    JSAMPROW rows = row.data();
    for (int32_t y = 0; y < height; ++y)
        jpeg_write_scanlines(&info, &rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return path;
}

TEST_F(PictureFormatsTest, ASequentialJpegBeyondTheCapIsShownDecodedSmall) {
    // 12000 x 8000, 96 megapixels (288 MB as the block, beyond the cap of
    // 256 MiB): wanted at most 512 on a side, libjpeg decodes it at 1/8,
    // 1500 x 1000, within the cap. The load leaves the size to the decoder.
    const std::string path = WriteSolidJpeg(Path("96mp.jpg"), 12000, 8000, 0xC80000);
    FILE* stream = std::fopen(path.c_str(), "rb");
    DecodedPicture decoded;
    DecodeJpeg(stream, 512, decoded);
    std::fclose(stream);
    ASSERT_NE(decoded.block, nullptr) << decoded.reason;
    EXPECT_EQ(decoded.width, 1500);
    EXPECT_EQ(decoded.height, 1000);
    EXPECT_TRUE(Near(decoded.block, 0xC80000, 8));
    ReleaseMemory(decoded.block);
    // Its header alone, through the load: libjpeg's reason for the missing
    // pixels, not the cap's.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header =
        WriteBytes("96mp-header.jpg", bytes.substr(0, bytes.find("\xff\xda")));
    EXPECT_THAT(Refusal(header), StartsWith("not a picture the program can read (libjpeg: "));
}

TEST_F(PictureFormatsTest, TheShellsKindsAreRefusedWhereTheHeaderGivesNoSize) {
    // SDL2_image would learn the size only as it decodes: a 1-bit BMP whose
    // info header is cut one byte short of its 40 (the fuzzer's: SDL asked
    // for 25 TB), a PGM that ends inside its width, a PCX and a TGA shorter
    // than their headers.
    std::string bmp = "BM" + Little32(53) + Little32(0) + Little32(54) + Little32(40) +
                      Little32(3018767) + Little32(uint32_t(-8258560)) + Little16(1) + Little16(1) +
                      std::string(19, '\0');
    for (const std::string& path : {WriteBytes("short.bmp", bmp), WriteBytes("short.pgm", "P5 64"),
                                    WriteBytes("short.pcx", std::string("\x0a\x05\x01\x08\0\0", 6)),
                                    WriteBytes("short.tga", std::string(17, '\0'))}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Refusal(path),
                  "not a picture the program can read (its header is cut short or damaged)");
    }
}

TEST_F(PictureFormatsTest, TheShellsKindsAreSizedAsTheirReaderReadsThem) {
    // Two the fuzzer found, each of which SDL2_image took for a picture that
    // fits: a PCX whose line length is "negative" as SDL reads it (it asked
    // for calloc(-91368)), and a PGM whose width ends in a '#', which SDL
    // takes for the end of the number, not a comment (it asked for 195 GB).
    std::string pcx = std::string("\x0a\x05\x01\x08", 4) + Little16(0) + Little16(0) + Little16(0) +
                      Little16(65535) + std::string(53, '\0') + '\x03' + Little16(0x8908) +
                      std::string(60, '\0') + std::string(256, '\x46');
    EXPECT_EQ(Refusal(WriteBytes("negative-line.pcx", pcx)),
              "not a picture the program can read (its header is cut short or damaged)");
    EXPECT_THAT(Refusal(WriteBytes("hash.pgm", "P2\n4404#44440444\n255\n0 0 0 0\n")),
                StartsWith("the picture is 4404 x 44440444 pixels, larger than"));
}

TEST_F(PictureFormatsTest, AnSvgDrawingIsRefusedInOneLine) {
    const std::string svg = WriteBytes(
        "drawing.svg",
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" "
        "height=\"30000\"><rect width=\"9\" height=\"9\"/></svg>\n");
    EXPECT_EQ(Refusal(svg),
              "an SVG drawing, which the program does not draw (save it as PNG first)");
}

TEST_F(PictureFormatsTest, EverySeedOfTheFuzzerIsShownOrRefusedWithAReason) {
    // The small pictures of every format in fuzz/seeds-picture (ImageMagick's,
    // from the program's own picture), through the whole path; among them a
    // GIF with three bytes changed that crashed SDL_image's GIF reader.
    DIR* seeds = opendir(QUORRELIN_PICTURE_SEEDS);
    ASSERT_NE(seeds, nullptr);
    int shown = 0;
    for (dirent* entry = readdir(seeds); entry != nullptr; entry = readdir(seeds)) {
        const std::string name = entry->d_name;
        if (name[0] == '.')
            continue;
        SCOPED_TRACE(name);
        const std::string path = std::string(QUORRELIN_PICTURE_SEEDS) + "/" + name;
        char reason[256] = "";
        const bool refused =
            name.find("mutated") != std::string::npos || name.find(".svg") != std::string::npos ||
            name.find(".ppm") != std::string::npos || name.find(".pgm") != std::string::npos ||
            name.find(".pcx") != std::string::npos || name.find(".tga") != std::string::npos ||
            name.find("palette-8.bmp") != std::string::npos;
        // The formats SDL_image keeps are the shell's, which refuses here.
        std::vector<std::string> lines;
        bool prepared = false;
        lines = StandardErrorOf(
            [&] { prepared = PreparePicture(path.c_str(), decodersAlone, reason); });
        EXPECT_EQ(prepared, !refused) << reason;
        if (prepared) {
            ++shown;
            int32_t width = 0, height = 0;
            uint8_t* pixels = nullptr;
            TakePreparedPicture(MakeCountedString("unused"), width, height, pixels);
            EXPECT_GT(width, 0);
            ReleaseMemory(pixels);
        } else {
            EXPECT_NE(reason[0], '\0');
        }
    }
    closedir(seeds);
    EXPECT_GE(shown, 15);
}

} // namespace
