// Without a picture the demo cannot go on: the user is told, in the reader's
// box and then in the loader's, and the process ends with exit code 1.
#include "texture/texture_file.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Both boxes on one line, so that one pattern sees them in turn.
void PrintBox(const char* text, const char* caption, unsigned type) {
    std::fprintf(stderr, "<%s|%u|%u|%s>", caption, type, static_cast<unsigned>(std::strlen(text)),
                 text);
    std::fflush(stderr);
}

void LoadAndReturn(const char* name) {
    uint32_t texture = 0;
    LoadTextureFile(MakeCountedString(name), texture);
    std::fprintf(stderr, "returned");
    std::fflush(stderr);
}

TEST(TextureFileDeathTest, MissingFileShowsBothBoxesThenEndsWithCode1) {
    EXPECT_EXIT(
        {
            FakeDisk disk;
            platform.showMessage = PrintBox;
            LoadAndReturn("nothere.bmp");
        },
        testing::ExitedWithCode(1),
        "^<BMP Unit.0.26.Error opening .nothere.bmp><Loading Textures.0.26.Unable to load "
        "nothere.bmp>$");
}

TEST(TextureFileDeathTest, RefusedFileShowsBothBoxesThenEndsWithCode1) {
    EXPECT_EXIT(
        {
            FakeDisk disk;
            BmpHeader header;
            header.bitCount = 8;
            disk.add("eight.bmp", MakeBmp(header, PatternBytes(64)));
            platform.showMessage = PrintBox;
            LoadAndReturn("eight.bmp");
        },
        testing::ExitedWithCode(1),
        "^<BMP Unit.0.25.Unsupported bitmap format><Loading Textures.0.24.Unable to load "
        "eight.bmp>$");
}

TEST(TextureFileDeathTest, ZeroPixelsEndWithCode1AfterTheLoadersBoxAlone) {
    EXPECT_EXIT(
        {
            FakeDisk disk;
            BmpHeader header;
            header.height = 0;
            disk.add("empty.bmp", MakeBmp(header, {}));
            platform.showMessage = PrintBox;
            LoadAndReturn("empty.bmp");
        },
        testing::ExitedWithCode(1), "^<Loading Textures.0.24.Unable to load empty.bmp>$");
}

TEST(TextureFileDeathTest, LongNameIsCutAt255Characters) {
    // Found nowhere, so the reader's box comes first; the loader's text is
    // "Unable to load " and 240 of the 250 characters.
    EXPECT_EXIT(
        {
            FakeDisk disk;
            platform.showMessage = PrintBox;
            LoadAndReturn(std::string(250, 'n').c_str());
        },
        testing::ExitedWithCode(1), "<Loading Textures.0.255.Unable to load nnnn*>$");
}

} // namespace
