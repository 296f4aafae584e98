// The native program's own JPEG and PNG decoding, on files the test makes
// with libjpeg and libpng: photos turned upright by every EXIF orientation,
// CMYK and YCCK JPEGs in their colours, large JPEGs decoded small, and
// broken files told about in lines of ours alone.
#include "picture/picture_decoded.h"
#include "picture/picture_load.h"
#include "tests/picture/picture_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ::testing::StartsWith;

// The program's own decoders alone: the shell's reader refuses everything
// it is handed, and no window sets a limit.
void RefuseOther(const char*, PictureKind, FILE*, DecodedPicture& picture) {
    std::snprintf(picture.reason, sizeof picture.reason, "not a picture the program can read");
}
int32_t NoWindow() {
    return 0;
}
const PictureShell decodersAlone = {RefuseOther, NoWindow, RecordPictureWarning};

class PictureDecodeTest : public PictureFolderTest {
  protected:
    // The picture as the texture gets it, asserting that it is shown.
    void Prepare(const std::string& path, Texels& texels) {
        PictureFolderTest::Prepare(path, decodersAlone, texels);
    }
};

// Upright 16 x 8, of which the square shows the middle 8 x 8: near each of
// its corners the colour of that corner's quadrant, which every wrong turn
// or mirror moves to another corner.
void ExpectUprightQuadrants(const Texels& texels, int tolerance) {
    ASSERT_EQ(texels.width, 8);
    ASSERT_EQ(texels.height, 8);
    EXPECT_TRUE(Near(texels.At(1, 1), quadrantColours[0], tolerance)) << "top left";
    EXPECT_TRUE(Near(texels.At(6, 1), quadrantColours[1], tolerance)) << "top right";
    EXPECT_TRUE(Near(texels.At(1, 6), quadrantColours[2], tolerance)) << "bottom left";
    EXPECT_TRUE(Near(texels.At(6, 6), quadrantColours[3], tolerance)) << "bottom right";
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
    // Without an EXIF segment a picture stays as stored: of 8 x 16, the
    // middle square is its rows 4 to 11.
    Rgb sideways = StoredQuadrants(exifOrientations[5], 16, 8);
    Texels texels;
    Prepare(WriteJpeg(Path("plain.jpg"), sideways, 0), texels);
    ASSERT_EQ(texels.width, 8);
    ASSERT_EQ(texels.height, 8);
    for (const int32_t x : {1, 6}) {
        for (const int32_t y : {1, 6}) {
            const uint8_t* stored = sideways.At(x, 4 + y);
            const uint32_t colour =
                uint32_t(stored[0]) << 16 | uint32_t(stored[1]) << 8 | stored[2];
            EXPECT_TRUE(Near(texels.At(x, y), colour, 40)) << "at " << x << ", " << y;
        }
    }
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
    // Cut inside the pixels: shown, with a warning for the shell naming the
    // file, and nothing of the library's on standard error.
    for (const std::string& path : {pngBody, jpegBody}) {
        SCOPED_TRACE(path);
        Texels texels;
        pictureWarnings.clear();
        const std::vector<std::string> lines = StandardErrorOf([&] { Prepare(path, texels); });
        EXPECT_TRUE(lines.empty()) << lines[0];
        ASSERT_EQ(pictureWarnings.size(), 1u);
        EXPECT_THAT(pictureWarnings[0], StartsWith(path + "|the picture is damaged or cut short"));
        EXPECT_EQ(pictureWarnings[0].back(), '|');
        EXPECT_EQ(texels.width, 64);
    }
    // Cut inside the headers: refused with the library's reason, nothing on
    // standard error.
    for (const std::string& path : {Cut(png, 40), Cut(jpeg, 200)}) {
        SCOPED_TRACE(path);
        char reason[256] = "";
        bool shown = true;
        const std::vector<std::string> lines =
            StandardErrorOf([&] { shown = PreparePicture(path.c_str(), decodersAlone, reason); });
        EXPECT_FALSE(shown);
        EXPECT_THAT(reason, StartsWith("not a picture the program can read (lib"));
        EXPECT_TRUE(lines.empty()) << lines[0];
    }
    EXPECT_TRUE(capturedMessages.empty());
}

} // namespace
