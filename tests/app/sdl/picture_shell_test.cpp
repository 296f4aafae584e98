// What the SDL shell lends the picture load: SDL2_image for the few formats
// the program does not decode itself (8-bit BMPs, TGA by its name), nothing
// for a file of no format it reads, and the screen's limit once the window
// is open; beside the program's own decoders (a TIFF's refusal in libtiff's
// words, in our line alone).
#include "app/sdl/picture_shell.h"

#include "tests/app/sdl/message_text.h"
#include "tests/picture/picture_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using ::testing::StartsWith;

class SdlPictureShellTest : public PictureFolderTest {
  protected:
    static std::string Refusal(const std::string& path) {
        char reason[256] = "";
        EXPECT_FALSE(PreparePicture(path.c_str(), sdlPictureShell, reason));
        return reason;
    }
};

// A 6 x 4 picture of four quadrants, red, green / blue, yellow, drawn into
// an SDL surface of the given format.
SDL_Surface* Quadrants(uint32_t format) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint32_t colour = QuadrantColour(x, y, 6, 4);
            uint8_t* p = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch + 3 * x;
            p[0] = static_cast<uint8_t>(colour >> 16);
            p[1] = static_cast<uint8_t>(colour >> 8);
            p[2] = static_cast<uint8_t>(colour);
        }
    }
    if (format == SDL_PIXELFORMAT_RGB24)
        return rgb;
    SDL_Surface* other = SDL_ConvertSurfaceFormat(rgb, format, 0);
    SDL_FreeSurface(rgb);
    return other;
}

TEST_F(SdlPictureShellTest, OtherFormatsArriveUprightInTheirColours) {
    SDL_Surface* picture = Quadrants(SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SavePNG(picture, Path("q.png").c_str()), 0);
    // SDL writes a 24-bit surface as a 24-bit BMP: our reader's.
    ASSERT_EQ(SDL_SaveBMP(picture, Path("q24.bmp").c_str()), 0);
    SDL_FreeSurface(picture);
    // An 8-bit BMP with a colour table: SDL2_image's.
    SDL_Surface* indexed = Quadrants(SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    SDL_Color palette[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    SDL_SetPaletteColors(indexed->format->palette, palette, 0, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            static_cast<uint8_t*>(indexed->pixels)[y * indexed->pitch + x] =
                static_cast<uint8_t>((y >= 2 ? 2 : 0) + (x >= 3 ? 1 : 0));
    ASSERT_EQ(SDL_SaveBMP(indexed, Path("q8.bmp").c_str()), 0);
    SDL_FreeSurface(indexed);

    for (const char* name : {"q.png", "q24.bmp", "q8.bmp"}) {
        SCOPED_TRACE(name);
        Texels texels;
        Prepare(Path(name), sdlPictureShell, texels);
        // Its middle 4 x 4, as the texture is made; the corners keep their
        // quadrant's colour.
        ASSERT_EQ(texels.width, 4);
        ASSERT_EQ(texels.height, 4);
        EXPECT_TRUE(Near(texels.At(0, 0), 0xFF0000, 0)) << "top left";
        EXPECT_TRUE(Near(texels.At(3, 0), 0x00FF00, 0)) << "top right";
        EXPECT_TRUE(Near(texels.At(0, 3), 0x0000FF, 0)) << "bottom left";
        EXPECT_TRUE(Near(texels.At(3, 3), 0xFFFF00, 0)) << "bottom right";
    }
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(SdlPictureShellTest, TgaIsReadByItsNameInAnyCase) {
    const Rgb upright = StoredQuadrants(exifOrientations[0], 16, 8);
    for (const char* name : {"picture.tga", "PICTURE.TGA", "picture.Tga"}) {
        for (bool topFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << name << (topFirst ? ", top" : ", bottom") << " row first");
            Texels texels;
            Prepare(WriteTga(Path(name), upright, topFirst), sdlPictureShell, texels);
            // Its middle 8 x 8.
            ASSERT_EQ(texels.width, 8);
            ASSERT_EQ(texels.height, 8);
            EXPECT_TRUE(Near(texels.At(1, 1), quadrantColours[0], 0)) << "top left";
            EXPECT_TRUE(Near(texels.At(6, 6), quadrantColours[3], 0)) << "bottom right";
        }
    }
}

TEST_F(SdlPictureShellTest, FilesNoReaderTakesAreRefusedInLinesOfOursAlone) {
    // Text: no format the program reads, and SDL_image never asked to guess
    // one. An 8-bit BMP header and nothing behind it: SDL_image's reason. A
    // TIFF header whose first directory lies past the end of the file:
    // libtiff's, and nothing on standard error.
    std::ofstream(Path("text.bmp"), std::ios::binary)
        << "This is a text file, not a picture at all.\n";
    EXPECT_EQ(Refusal(Path("text.bmp")), "not a picture the program can read (none of BMP, PNG, "
                                         "JPEG, GIF, TIFF, WebP, PNM, PCX or TGA)");
    std::ofstream(Path("short8.bmp"), std::ios::binary) << [] {
        std::string b = "BM";
        for (uint32_t v : {54u, 0u, 54u, 40u, 4u, 4u})
            for (int i = 0; i < 4; ++i)
                b.push_back(char(v >> 8 * i));
        return b + std::string{1, 0, 8, 0} + std::string(24, '\0');
    }();
    EXPECT_THAT(Refusal(Path("short8.bmp")),
                StartsWith("not a picture the program can read (SDL_image: "));
    std::ofstream(Path("cut.tif"), std::ios::binary) << std::string{'I', 'I', 42, 0, 0, 0x10, 0, 0};
    std::string reason;
    const std::vector<std::string> lines =
        StandardErrorOf([&] { reason = Refusal(Path("cut.tif")); });
    EXPECT_THAT(reason, StartsWith("not a picture the program can read (libtiff: "));
    EXPECT_TRUE(lines.empty()) << lines[0];
    // A PNG whose signature lost its CR (sent as text): libpng's, by the
    // signature's first half, whose words through our handler are the
    // reason; none reaches standard error.
    Rgb picture;
    picture.width = 4, picture.height = 4;
    picture.pixels.assign(3 * 16, 0x80);
    std::string png;
    std::getline(std::ifstream(WritePng(Path("p.png"), picture, 0), std::ios::binary), png, '\0');
    ASSERT_EQ(png.substr(4, 2), "\r\n");
    std::ofstream(Path("ascii.png"), std::ios::binary) << png.substr(0, 4) << png.substr(5);
    const std::vector<std::string> pngLines =
        StandardErrorOf([&] { reason = Refusal(Path("ascii.png")); });
    EXPECT_EQ(reason, "not a picture the program can read (libpng: PNG file corrupted by "
                      "ASCII conversion)");
    EXPECT_TRUE(pngLines.empty()) << pngLines[0];
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(SdlPictureShellTest, EachKindIsReadByItsOwnReaderWhateverItsBytesLookLike) {
    // The fuzzer's: a PCX header with an SVG drawing behind it, which
    // SDL_image, asked for a PCX, handed to its SVG reader (which leaked,
    // and would have drawn it at the drawing's size, never probed). Read as
    // the PCX it is: 257 x 1 pixels, 3 planes of 257 bytes, no zero byte
    // before the drawing, where SDL_image's test for SVG stops; version 1,
    // which SDL_image's test for PCX does not take.
    std::string pcx(128, '\x01');
    pcx[0] = 0x0A, pcx[1] = 1, pcx[2] = 1, pcx[3] = 8;
    pcx[8] = 0x01, pcx[9] = 0x02; // xmax 513 - xmin 257 + 1
    pcx[65] = 3;
    const std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                                "<rect width='64' height='64' fill='#00f'/></svg>";
    std::ofstream(Path("drawing-behind.pcx"), std::ios::binary)
        << pcx << drawing << std::string(771, ' ');
    Texels texels;
    Prepare(Path("drawing-behind.pcx"), sdlPictureShell, texels);
    EXPECT_EQ(texels.width, 1);
    EXPECT_EQ(texels.height, 1);
}

TEST_F(SdlPictureShellTest, OnceTheWindowIsOpenThePictureIsNoLargerThanTheScreen) {
    // The dummy driver's one screen is 1024 x 768: a texture of at most the
    // power of two at least its larger side, 1024, where no GL is current to
    // say less. Before the window opens, 4096 at most; so a 2048 x 2048
    // picture comes out at 1024 x 1024 with the video started, whole without.
    Rgb picture;
    picture.width = 2048, picture.height = 2048;
    picture.pixels.assign(3 * size_t(2048) * 2048, 0x40);
    const std::string path = WritePng(Path("wide.png"), picture, 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Texels shown;
    Prepare(path, sdlPictureShell, shown);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(shown.width, 1024);
    EXPECT_EQ(shown.height, 1024);
    Texels unbounded;
    Prepare(path, sdlPictureShell, unbounded);
    EXPECT_EQ(unbounded.width, 2048);
    EXPECT_EQ(unbounded.height, 2048);
}

} // namespace

namespace {

// What the BMP reader says of a picture it still gives comes to the user
// through the shell's reporter, naming the file, in the exe's box.
TEST_F(SdlPictureShellTest, TheReadersMessageNamesItsFile) {
    // The header of a 2 x 2, 24-bit BMP, its pixels missing.
    std::string bmp = "BM";
    for (uint32_t value : {54u, 0u, 54u, 40u, 2u, 2u})
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<char>(value >> (8 * i)));
    bmp += std::string{1, 0, 24, 0} + std::string(24, '\0');
    const std::string path = Path("short.bmp");
    std::ofstream(path, std::ios::binary) << bmp;
    Texels texels;
    Prepare(path, sdlPictureShell, texels);
    ASSERT_EQ(capturedMessages.size(), 1u);
    EXPECT_EQ(capturedMessages[0].text,
              Text(MessageId::FileAndText, path.c_str(), "Error reading bitmap data"));
    EXPECT_EQ(capturedMessages[0].caption, "BMP Unit");
}

} // namespace
