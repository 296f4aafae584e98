// The native program's picture read before any window: real files in a
// folder of the test's own, refused with the system's reason or ours, the
// formats the program does not decode handed to the shell's reader, and the
// picture kept no larger than the limits before and after the window opens.
#include "picture/picture_load.h"

#include "core/memory.h"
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

// A shell whose reader gives a 6 x 4 picture of one colour for a file named
// "*.other" and refuses every other, and whose window allows windowLimit.
std::string otherPath;
int32_t windowLimit = 0;
void ReadOther(const char* path, FILE*, DecodedPicture& picture) {
    otherPath = path;
    if (std::strstr(path, ".other") == nullptr) {
        std::snprintf(picture.reason, sizeof picture.reason, "no reader of the shell's takes it");
        return;
    }
    uint8_t rgba[6 * 4 * 4];
    for (size_t i = 0; i < sizeof rgba; i += 4)
        rgba[i] = 0x12, rgba[i + 1] = 0x34, rgba[i + 2] = 0x56, rgba[i + 3] = 0xFF;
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

// A 24-bit BMP header for width x height, with padded rows of zeros behind
// it when pixels is set.
std::string Bmp(int32_t width, int32_t height, uint16_t bits, bool pixels = false) {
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
    if (pixels)
        b.append(static_cast<size_t>((3 * width + 3) / 4 * 4 * height), '\0');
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
    // Not BMP, PNG or JPEG by its first bytes: the shell's, at the nearer
    // powers of two (6 to 8).
    Texels texels;
    Prepare(Write("picture.other", "GIF89a, or any other format"), testShell, texels);
    ASSERT_EQ(texels.width, 8);
    ASSERT_EQ(texels.height, 4);
    EXPECT_TRUE(Near(texels.At(7, 3), 0x123456, 0));
    EXPECT_TRUE(capturedMessages.empty());
}

TEST_F(PreparePictureTest, ThePictureIsKeptWithinTheLimitsBeforeAndAfterTheWindow) {
    // 7000 pixels wide is nearer 8192 than 4096: before any window no more
    // than 4096 are kept, and then no more than the window allows.
    const std::string wide = Write("wide.bmp", Bmp(7000, 2, 24, true));
    struct Case {
        int32_t windowLimit, width;
    };
    for (Case c : {Case{0, 4096}, Case{16384, 4096}, Case{1024, 1024}, Case{1, 1}}) {
        SCOPED_TRACE(c.windowLimit);
        windowLimit = c.windowLimit;
        Texels texels;
        Prepare(wide, testShell, texels);
        EXPECT_EQ(texels.width, c.width);
        EXPECT_EQ(texels.height, c.windowLimit == 1 ? 1 : 2);
    }
}

} // namespace
