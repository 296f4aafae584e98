// The native program's picture read before any window: real files in a
// folder of the test's own, refused with the system's reason or ours, the
// formats the program does not decode handed to the shell's reader, and the
// picture kept no larger than the limits before and after the window opens.
#include "picture/picture_load.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"
#include "texture/rgba_picture.h"
#include "tests/picture/picture_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A shell whose reader gives, for a file named "*.other", a 6 x 4 picture
// of 0x123456 with its first and last columns red, and for "big.other" a
// grey one of 6144 x 6144; it refuses every other file. Its window allows
// windowLimit.
std::string otherPath;
int32_t windowLimit = 0;
void ReadOther(const char* path, PictureKind, FILE*, DecodedPicture& picture) {
    otherPath = path;
    if (std::strstr(path, ".other") == nullptr) {
        std::snprintf(picture.reason, sizeof picture.reason, "no reader of the shell's takes it");
        return;
    }
    if (std::strstr(path, "big.other") != nullptr) {
        const size_t size = BlockRowSize(6144) * 6144;
        picture.block = static_cast<uint8_t*>(AllocateMemory(size));
        std::memset(picture.block, 0x80, size);
        picture.width = picture.height = 6144;
        return;
    }
    uint8_t rgba[6 * 4 * 4];
    for (size_t i = 0; i < sizeof rgba; i += 4) {
        const bool edge = i / 4 % 6 == 0 || i / 4 % 6 == 5;
        rgba[i] = edge ? 0xFF : 0x12, rgba[i + 1] = edge ? 0 : 0x34;
        rgba[i + 2] = edge ? 0 : 0x56, rgba[i + 3] = 0xFF;
    }
    picture.block = BlockFromRgba(rgba, 6, 4);
    picture.width = 6;
    picture.height = 4;
}
int32_t WindowLimit() {
    return windowLimit;
}
const PictureShell testShell = {ReadOther, WindowLimit, RecordPictureWarning};

class PreparePictureTest : public PictureFolderTest {
  protected:
    void SetUp() override {
        PictureFolderTest::SetUp();
        otherPath.clear();
        windowLimit = 0;
    }
    std::string Write(const char* name, const std::string& bytes) {
        std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Refusal(const std::string& path) {
        char reason[256] = "";
        EXPECT_FALSE(PreparePicture(path.c_str(), testShell, reason));
        return reason;
    }
};

// A 24-bit BMP header for width x height, without pixels behind it.
std::string Bmp(int32_t width, int32_t height, uint16_t bits) {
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
    // A FIFO with no writer: read as a pipe, which gives nothing at once;
    // never waited on.
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(fifo), "the file is empty");
    const std::string locked = Write("locked.bmp", Bmp(2, 2, 24));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // root reads it anyway.
    if (geteuid() != 0) {
        EXPECT_EQ(Refusal(locked), "Permission denied");
    }
    // Too large by the header: said so, and nothing decoded.
    EXPECT_THAT(Refusal(Write("huge.bmp", Bmp(10000, 10000, 24))),
                StartsWith("the picture is 10000 x 10000 pixels, larger than the program takes"));
    EXPECT_THAT(Refusal(Write("huge8.bmp", Bmp(10000, 10000, 8))),
                StartsWith("the picture is 10000 x 10000 pixels"));
    EXPECT_THAT(Refusal(Write("none.bmp", Bmp(0, 5, 24))), HasSubstr("gives it 0 x 5 pixels"));
    EXPECT_TRUE(otherPath.empty()) << "handed to the shell: " << otherPath;
    // No reader of the program's: the shell's is handed it, and its reason
    // is the refusal.
    const std::string text = Write("text.bmp", "This is a text file, not a picture at all.\n");
    EXPECT_EQ(Refusal(text), "no reader of the shell's takes it");
    EXPECT_EQ(otherPath, text);
    std::string masks = Bmp(2, 2, 32);
    masks[30] = 3; // BI_BITFIELDS, with masks of zero
    EXPECT_EQ(Refusal(Write("masks.bmp", masks + std::string(28, '\0'))),
              "not a picture the program can read (Unsupported bitmap format)");
    // Refusals show no box of their own: the caller shows one.
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PreparePictureTest, AShortBmpStillShowsWithTheReadersMessage) {
    // Header of a 2 x 2 picture, pixels missing: the reader's own message,
    // and pixels all the same.
    Texels texels;
    const std::string path = Write("short.bmp", Bmp(2, 2, 24));
    Prepare(path, testShell, texels);
    EXPECT_TRUE(Near(texels.At(1, 1), 0, 0));
    // Handed to the shell with the file's path, in the exe's box.
    EXPECT_THAT(pictureWarnings,
                ::testing::ElementsAre(path + "|Error reading bitmap data|BMP Unit"));
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PreparePictureTest, TheShellsReaderGivesWhatTheProgramDoesNotDecode) {
    // No format the probe knows by its first bytes: the shell's. Its middle
    // square, 4 x 4, without the red columns at either end.
    Texels texels;
    Prepare(Write("picture.other", "Any other format"), testShell, texels);
    ASSERT_EQ(texels.width, 4);
    ASSERT_EQ(texels.height, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(texels.At(x, y), 0x123456, 0)) << "at " << x << ", " << y;
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PreparePictureTest, ThePictureIsKeptWithinTheLimitsBeforeAndAfterTheWindow) {
    // 6144 is nearer 8192 than 4096: before any window no more than 4096
    // are kept, though the window would take more. (Some 0.5 s under
    // AddressSanitizer: the least picture that shows it.)
    windowLimit = 16384;
    Texels big;
    Prepare(Write("big.other", "any"), testShell, big);
    EXPECT_EQ(big.width, 4096);
    EXPECT_EQ(big.height, 4096);
    // Then no more than the window allows.
    for (const int32_t limit : {0, 2, 1}) {
        SCOPED_TRACE(limit);
        windowLimit = limit;
        Texels texels;
        Prepare(Write("picture.other", "any"), testShell, texels);
        EXPECT_EQ(texels.width, limit == 0 ? 4 : limit);
        EXPECT_EQ(texels.height, limit == 0 ? 4 : limit);
    }
}

} // namespace
