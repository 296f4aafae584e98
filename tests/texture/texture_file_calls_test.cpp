// LoadTextureFile's GL calls, every argument exact, and the pixels handed to
// the mipmap builder byte for byte: no GL context, the recorder stands in.
#include "texture/texture_file.h"
#include "tests/render/gl_recorder.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PictureCase {
    int32_t width, height; // as the file gives them; a negative height is top-down
    uint32_t name;         // what glGenTextures hands out
};

constexpr PictureCase PictureCases[] = {
    {4, 2, 1}, {8, 8, 5}, {256, 256, 0x10000}, {320, 200, 3}, {4, -3, 2}, {12, 1, 7},
};

TEST(TextureFileCalls, MakesTheTextureWithTheReadersPixels) {
    for (const PictureCase& picture : PictureCases) {
        SCOPED_TRACE(testing::Message() << picture.width << " x " << picture.height);
        const int32_t rows = picture.height < 0 ? -picture.height : picture.height;
        FakeDisk disk;
        BmpHeader header;
        header.width = picture.width;
        header.height = picture.height;
        const std::vector<uint8_t> data =
            PatternBytes(PaddedRow(3 * static_cast<size_t>(picture.width)) * rows, 9);
        disk.add("picture.bmp", MakeBmp(header, data));
        // Red, green, blue, bottom row first: what GL must be given.
        std::vector<uint8_t> rgb;
        for (const auto& row : ExpectedRows(data, picture.width, picture.height, 3))
            rgb.insert(rgb.end(), row.begin(), row.end());
        GlRecorder recorder;
        recorder.nextTextureName = picture.name;
        uint32_t texture = 0;

        EXPECT_TRUE(LoadTextureFile(MakeCountedString("picture.bmp"), texture));

        EXPECT_TRUE(SameCalls(
            recorder.calls,
            {
                Call("glGenTextures", {Int(1)}, {Int(picture.name)}),
                Call("glBindTexture", {Enum(GL_TEXTURE_2D), Int(picture.name)}),
                Call("glTexEnvi",
                     {Enum(GL_TEXTURE_ENV), Enum(GL_TEXTURE_ENV_MODE), Enum(GL_MODULATE)}),
                Call("glTexParameteri",
                     {Enum(GL_TEXTURE_2D), Enum(GL_TEXTURE_MAG_FILTER), Enum(GL_LINEAR)}),
                Call("glTexParameteri",
                     {Enum(GL_TEXTURE_2D), Enum(GL_TEXTURE_MIN_FILTER), Enum(GL_LINEAR)}),
                Call("gluBuild2DMipmaps",
                     {Enum(GL_TEXTURE_2D), Int(3), Int(picture.width), Int(rows), Enum(GL_RGB),
                      Enum(GL_UNSIGNED_BYTE)},
                     {}, rgb),
            }));
        EXPECT_EQ(texture, picture.name);
        EXPECT_TRUE(disk.messages.empty());
    }
}

// A file that ends inside its pixels: the reader's message, then the texture
// from the partly read block, the unread rest as the reader leaves it.
TEST(TextureFileCalls, ShortPixelDataStillMakesTheTexture) {
    FakeDisk disk;
    BmpHeader header;
    header.width = 4;
    header.height = 4;
    std::vector<uint8_t> data = PatternBytes(3 * 4 * 4 / 2, 2);
    disk.add("short.bmp", MakeBmp(header, data));
    GlRecorder recorder;
    uint32_t texture = 0;

    EXPECT_TRUE(LoadTextureFile(MakeCountedString("short.bmp"), texture));

    ASSERT_EQ(disk.messages.size(), 1u);
    EXPECT_EQ(disk.messages[0].text, "Error reading bitmap data");
    std::vector<GlCall> mipmaps = recorder.named("gluBuild2DMipmaps");
    ASSERT_EQ(mipmaps.size(), 1u);
    EXPECT_EQ(mipmaps[0].args, (std::vector<GlArg>{Enum(GL_TEXTURE_2D), Int(3), Int(4), Int(4),
                                                   Enum(GL_RGB), Enum(GL_UNSIGNED_BYTE)}));
    ASSERT_EQ(mipmaps[0].data.size(), 3u * 4 * 4);
    // The rows that were read arrive turned to red, green, blue.
    const std::vector<uint8_t> firstRows(mipmaps[0].data.begin(), mipmaps[0].data.begin() + 24);
    std::vector<uint8_t> want;
    for (const auto& row : ExpectedRows(data, 4, 2, 3))
        want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(firstRows, want);
    EXPECT_EQ(recorder.named("glGenTextures").size(), 1u);
}

} // namespace
