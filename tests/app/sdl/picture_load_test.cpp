// The native program's picture read before any window: real files in a
// folder of the test's own, refused with the system's reason or ours, and
// pictures of other formats handed to the texture as the BMP reader hands
// its own (rows of red, green, blue, bottom row first, padded to 4).
#include "app/sdl/picture_load.h"

#include "core/memory.h"
#include "tests/app/sdl/message_capture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class PreparePictureTest : public ::testing::Test {
  protected:
    std::string folder;
    void SetUp() override {
        std::string name = ::testing::TempDir() + "quorrelin-picture.XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        StartCapturingMessages();
    }
    void TearDown() override {
        RestorePlatform();
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Write(const char* name, const std::string& bytes) {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Refusal(const std::string& path) {
        char reason[256] = "";
        EXPECT_FALSE(PreparePicture(path.c_str(), reason));
        return reason;
    }
};

// A 24-bit BMP header for width x height, without pixels behind it.
std::string BmpHeader(int32_t width, int32_t height, uint16_t bits) {
    std::string b = "BM";
    auto put = [&b](uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            b.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(54, 4), put(0, 4), put(54, 4), put(40, 4);
    put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4);
    put(1, 2), put(bits, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    return b;
}

TEST_F(PreparePictureTest, FilesThatCannotBeShownAreRefusedWithTheReason) {
    EXPECT_EQ(Refusal(folder + "/nosuch.bmp"), "No such file or directory");
    EXPECT_EQ(Refusal(folder), "Is a directory");
    EXPECT_EQ(Refusal(Write("empty.bmp", "")), "the file is empty");
    EXPECT_EQ(Refusal("/dev/zero"), "not a regular file");
    // A FIFO with no writer: refused at once, never waited on.
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(fifo), "not a regular file");
    const std::string locked = Write("locked.bmp", BmpHeader(2, 2, 24));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // root reads it anyway.
    if (geteuid() != 0) {
        EXPECT_EQ(Refusal(locked), "Permission denied");
    }
    // Too large by the header: said so, and nothing decoded.
    EXPECT_THAT(Refusal(Write("huge.bmp", BmpHeader(10000, 10000, 24))),
                StartsWith("the picture is 10000 x 10000 pixels, larger than the program takes"));
    EXPECT_THAT(Refusal(Write("huge8.bmp", BmpHeader(10000, 10000, 8))),
                StartsWith("the picture is 10000 x 10000 pixels"));
    EXPECT_THAT(Refusal(Write("none.bmp", BmpHeader(0, 5, 24))),
                HasSubstr("gives it 0 x 5 pixels"));
    // Neither reader's: the reader's or SDL_image's reason in brackets.
    EXPECT_THAT(Refusal(Write("text.bmp", "This is a text file, not a picture at all.\n")),
                StartsWith("not a picture the program can read (SDL_image: "));
    std::string masks = BmpHeader(2, 2, 32);
    masks[30] = 3; // BI_BITFIELDS, with masks of zero
    EXPECT_EQ(Refusal(Write("masks.bmp", masks + std::string(28, '\0'))),
              "not a picture the program can read (Unsupported bitmap format)");
    // Refusals show no box of their own: the caller shows one.
    EXPECT_TRUE(capturedMessages.empty());
}

// The pixel at column x, row y from the top, of what the texture is handed.
struct Texels {
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    ~Texels() { ReleaseMemory(pixels); }
    uint32_t At(int32_t x, int32_t y) const {
        const int32_t rowSize = (3 * width + 3) / 4 * 4;
        const uint8_t* p = pixels + (height - 1 - y) * rowSize + 3 * x;
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

// A 6 x 4 picture of four quadrants, red, green / blue, yellow, drawn into
// an SDL surface of the given format.
SDL_Surface* Quadrants(uint32_t format) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 24, SDL_PIXELFORMAT_RGB24);
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint32_t colour = colours[(y >= 2 ? 2 : 0) + (x >= 3 ? 1 : 0)];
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

void ExpectUprightQuadrants(const std::string& path) {
    char reason[256] = "";
    ASSERT_TRUE(PreparePicture(path.c_str(), reason)) << reason;
    Texels texels;
    TakePreparedPicture(MakeCountedString(path.c_str()), texels.width, texels.height,
                        texels.pixels);
    // At the nearer powers of two, as the texture is made (6 to 8); the
    // corners keep their quadrant's colour.
    ASSERT_EQ(texels.width, 8);
    ASSERT_EQ(texels.height, 4);
    EXPECT_EQ(texels.At(0, 0), 0xFF0000u) << "top left";
    EXPECT_EQ(texels.At(7, 0), 0x00FF00u) << "top right";
    EXPECT_EQ(texels.At(0, 3), 0x0000FFu) << "bottom left";
    EXPECT_EQ(texels.At(7, 3), 0xFFFF00u) << "bottom right";
}

TEST_F(PreparePictureTest, OtherFormatsArriveUprightInTheirColours) {
    SDL_Surface* picture = Quadrants(SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SavePNG(picture, (folder + "/q.png").c_str()), 0);
    // SDL writes a 24-bit surface as a 24-bit BMP: our reader's.
    ASSERT_EQ(SDL_SaveBMP(picture, (folder + "/q24.bmp").c_str()), 0);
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
    ASSERT_EQ(SDL_SaveBMP(indexed, (folder + "/q8.bmp").c_str()), 0);
    SDL_FreeSurface(indexed);

    for (const char* name : {"q.png", "q24.bmp", "q8.bmp"}) {
        SCOPED_TRACE(name);
        ExpectUprightQuadrants(folder + "/" + name);
    }
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PreparePictureTest, AShortBmpStillShowsWithTheReadersMessage) {
    // Header of a 2 x 2 picture, pixels missing: the reader's own message,
    // and pixels all the same.
    char reason[256] = "";
    EXPECT_TRUE(PreparePicture(Write("short.bmp", BmpHeader(2, 2, 24)).c_str(), reason));
    Texels texels;
    TakePreparedPicture(MakeCountedString("short.bmp"), texels.width, texels.height, texels.pixels);
    EXPECT_EQ(texels.At(1, 1), 0u);
    ASSERT_EQ(capturedMessages.size(), 1u);
    EXPECT_EQ(capturedMessages[0].text, "Error reading bitmap data");
    EXPECT_EQ(capturedMessages[0].caption, "BMP Unit");
}

} // namespace
