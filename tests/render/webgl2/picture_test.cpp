// The WebGL 2 renderer's picture: the one it starts with, the end without
// one, a dropped file that replaces it or is refused, and the picture shown
// again on a context that holds none of the scene's objects.
#include "core/state.h"
#include "render/webgl2/scene.h"
#include "tests/render/webgl2/two_frames.h"
#include "tests/support/gl_context.h"
#include "tests/texture/bmp_fixture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What the frame shows inside the square: how many pixels of the quarters
// are in the colours of one picture or the other, and how many in neither.
struct Shown {
    int first = 0, other = 0, neither = 0;
    std::string square; // the lit area beside the square expected
};

// smallestSide: the picture's fewest texels across, for the filter's margin.
Shown ShownPicture(int smallestSide) {
    const double margin = PictureMargin(SurfaceHeight, smallestSide);
    elapsedTime = 1234;
    DrawWebGlScene();
    const Frame frame = ReadEs3Frame();
    Shown shown;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SurfaceWidth + x;
            const int quarter = QuarterAt(x, y, SurfaceWidth, SurfaceHeight, margin);
            if (quarter < 0 || !frame.stencil[i])
                continue;
            if (frame.colour[i] == Quarters[quarter])
                ++shown.first;
            else if (frame.colour[i] == OtherQuarters[quarter])
                ++shown.other;
            else
                ++shown.neither;
        }
    shown.square = DescribeSquare(frame, SurfaceWidth, SurfaceHeight);
    return shown;
}

class WebGlPictureTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(context.ok());
        disk.add("background.bmp", QuarterBmp(64, 64, Quarters));
        ResizeWebGlScene(SurfaceWidth, SurfaceHeight);
        InitWebGlScene();
        ASSERT_EQ(0u, Es3Error());
        ASSERT_TRUE(disk.messages.empty());
    }
    void TearDown() override { ReleaseWebGlPicture(); }

    // The reader's blocks not given back: the one the scene keeps for a
    // restored context, and never more.
    int HeldBlocks() const { return static_cast<int>(disk.allocations.size()) - disk.releases; }

    FakeDisk disk;
    TestGlContext context{SurfaceWidth, SurfaceHeight, TestGlKind::Es3};
};

TEST_F(WebGlPictureTest, StartsWithBackgroundBmpAndKeepsItsOneBlock) {
    const Shown shown = ShownPicture(64);
    EXPECT_GT(shown.first, 0);
    EXPECT_EQ(0, shown.other);
    EXPECT_EQ(0, shown.neither) << shown.square;
    // The reader's one block stays with the scene, for a context restored later.
    EXPECT_EQ(1u, disk.allocations.size());
    EXPECT_EQ(1, HeldBlocks());
    ReleaseWebGlPicture();
    EXPECT_EQ(0, HeldBlocks());
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t cut) {
    bytes.resize(bytes.size() - cut);
    return bytes;
}

std::vector<uint8_t> EightBit() {
    BmpHeader header;
    header.bitCount = 8;
    return MakeBmp(header, PatternBytes(64));
}

std::vector<uint8_t> NoRows() {
    BmpHeader header;
    header.height = 0;
    return MakeBmp(header, {});
}

TEST_F(WebGlPictureTest, DroppedFileReplacesThePictureOnlyWhenTheReaderHandsOutPixels) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no such file
        bool replaced;
        int smallestSide;          // of the picture shown afterwards
        const char* readerMessage; // the start of the reader's box, or null for none
    };
    const Case cases[] = {
        {"dropped.bmp", QuarterBmp(40, 24, OtherQuarters), true, 24, nullptr},
        // Rows of 90 bytes, padded to 92 as the reader hands them out.
        {"tall.bmp", QuarterBmp(30, 90, OtherQuarters), true, 30, nullptr},
        // Wider than the drawing buffer's 4096: its middle 80 x 80 shown,
        // its quarters meeting in the middle still.
        {"wide.bmp", QuarterBmp(5000, 80, OtherQuarters), true, 80, nullptr},
        // Short pixel data: the reader says so and still hands out the block.
        {"short.bmp", Truncated(QuarterBmp(64, 64, OtherQuarters), 64 * 3 * 8), true, 64,
         "Error reading bitmap data"},
        {"eight.bmp", EightBit(), false, 64, "Unsupported bitmap format"},
        {"missing.bmp", {}, false, 64, "Error opening "},
        {"header.bmp", Truncated(QuarterBmp(8, 8, OtherQuarters), 8 * 8 * 3 + 20), false, 64, ""},
        {"norows.bmp", NoRows(), false, 64, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            disk.add(c.name, c.bytes);
        disk.messages.clear();
        // Each case starts from the first picture.
        ASSERT_TRUE(ReplaceWebGlPicture("background.bmp"));

        EXPECT_EQ(c.replaced, ReplaceWebGlPicture(c.name));
        EXPECT_EQ(0u, Es3Error());
        if (c.readerMessage == nullptr) {
            EXPECT_TRUE(disk.messages.empty());
        } else {
            ASSERT_EQ(1u, disk.messages.size());
            EXPECT_EQ("BMP Unit", disk.messages[0].caption);
            EXPECT_EQ(0, disk.messages[0].text.rfind(c.readerMessage, 0)) << disk.messages[0].text;
        }
        const Shown shown = ShownPicture(c.smallestSide);
        if (c.replaced) {
            EXPECT_GT(shown.other, 0);
            EXPECT_EQ(0, shown.first);
            // A whole picture shows nothing else; a short one has black rows.
            if (c.readerMessage == nullptr) {
                EXPECT_EQ(0, shown.neither) << shown.square;
            }
        } else {
            EXPECT_GT(shown.first, 0);
            EXPECT_EQ(0, shown.other);
            EXPECT_EQ(0, shown.neither) << shown.square;
        }
        EXPECT_EQ(1, HeldBlocks());
    }
}

// A picture of 96 x 64 (or 64 x 96, tall) whose middle square holds the
// other quarters and whose ends, 16 pixels each, are white: shown in its
// proportions, the square holds the quarters alone; stretched, the white
// would show at its sides.
std::vector<uint8_t> FramedQuarters(bool tall) {
    const std::vector<uint8_t> middle = QuarterBmp(64, 64, OtherQuarters);
    const int width = tall ? 64 : 96, height = tall ? 96 : 64;
    const size_t rowSize = PaddedRow(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> body(rowSize * static_cast<size_t>(height), 0xFF);
    const size_t middleOffset = middle.size() - 64 * 64 * 3; // rows of 192 bytes, unpadded
    for (int y = 0; y < 64; ++y)
        std::memcpy(&body[static_cast<size_t>(tall ? y + 16 : y) * rowSize + (tall ? 0 : 16 * 3)],
                    &middle[middleOffset + static_cast<size_t>(y) * 64 * 3], 64 * 3);
    BmpHeader header;
    header.width = width;
    header.height = height;
    return MakeBmp(header, body);
}

TEST_F(WebGlPictureTest, APictureKeepsItsProportionsAsItsMiddleSquare) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "64 x 96" : "96 x 64");
        disk.add("framed.bmp", FramedQuarters(tall));
        ASSERT_TRUE(ReplaceWebGlPicture("framed.bmp"));
        const Shown shown = ShownPicture(64);
        EXPECT_GT(shown.other, 0);
        EXPECT_EQ(0, shown.neither) << shown.square;
        EXPECT_EQ(1, HeldBlocks());
    }
}

// The picture's longest side: the context's own limit, and never beyond
// the page's drawing buffer, 4096.
TEST_F(WebGlPictureTest, SideLimitIsTheContextsWithinTheDrawingBuffersCap) {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    ASSERT_GT(maxTextureSize, 0);
    EXPECT_EQ(maxTextureSize < 4096 ? maxTextureSize : 4096, WebGlPictureSideLimit());
}

// A context given back after a loss holds none of the old objects: a fresh
// ES 3 context stands for it. Restored, the scene draws the picture it had
// (a dropped one here) without reading a file or saying anything.
TEST_F(WebGlPictureTest, RestoredContextShowsTheCurrentPictureAgain) {
    disk.add("dropped.bmp", QuarterBmp(40, 24, OtherQuarters));
    ASSERT_TRUE(ReplaceWebGlPicture("dropped.bmp"));
    const int opensBefore = disk.opens;
    const Shown before = ShownPicture(24);
    ASSERT_GT(before.other, 0);

    TestGlContext restored(SurfaceWidth, SurfaceHeight, TestGlKind::Es3);
    ASSERT_TRUE(restored.ok());
    RestoreWebGlScene();
    EXPECT_EQ(0u, Es3Error());
    const Shown after = ShownPicture(24);
    EXPECT_EQ(before.other, after.other);
    EXPECT_EQ(0, after.first);
    EXPECT_EQ(0, after.neither) << after.square;
    EXPECT_EQ(opensBefore, disk.opens);
    EXPECT_TRUE(disk.messages.empty());
    EXPECT_EQ(1, HeldBlocks());

    // A picture dropped after the restore goes into the new context's texture.
    ASSERT_TRUE(ReplaceWebGlPicture("background.bmp"));
    const Shown first = ShownPicture(64);
    EXPECT_GT(first.first, 0);
    EXPECT_EQ(0, first.other);
    EXPECT_EQ(1, HeldBlocks());
    ASSERT_TRUE(context.makeCurrent());
}

void PrintBox(const char* text, const char* caption, unsigned type) {
    std::fprintf(stderr, "<%s|%u|%s>", caption, type, text);
    std::fflush(stderr);
}

void StartWithoutPicture() {
    FakeDisk disk;
    TestGlContext context(SurfaceWidth, SurfaceHeight, TestGlKind::Es3);
    platform.showMessage = PrintBox;
    InitWebGlScene();
    std::fprintf(stderr, "returned");
}

TEST(WebGlPictureDeathTest, NoBackgroundBmpShowsBothBoxesThenEndsWithCode1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithoutPicture(), testing::ExitedWithCode(1),
                "^<BMP Unit\\|0\\|Error opening [^>]*><Loading Textures\\|0\\|Unable to load "
                "background.bmp>$");
}

} // namespace
