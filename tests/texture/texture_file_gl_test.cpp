// The background texture in a real GL (Mesa, under Wine or offscreen): what LoadTextureFile
// leaves behind, read back from GL's own state.
#include "core/memory.h"
#include "texture/texture_file.h"
#include "tests/support/gl_context.h"
#include "tests/texture/bmp_fixture.h"

#include "gl/gl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Asks about whichever texture is bound to GL_TEXTURE_2D. A level that was never defined reports
// 0, and a query GL rejects leaves the -1, so a positive answer means the level exists.
GLint TextureLevel(GLint level, GLenum what) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &value);
    return value;
}

// The test framework builds a new fixture for each test, but the loops inside a test share one
// disk, so its counters and messages add up from size to size.
class TextureFileGl : public testing::Test {
  protected:
    TestGlContext gl{64, 64};
    FakeDisk disk;
};

// Power-of-two sizes reach GL unscaled, so the texture holds the file's
// pixels exactly; widths 1 and 2 have rows that only the padding aligns.
TEST_F(TextureFileGl, MakesABoundModulatedLinearTextureOfThePicture) {
    ASSERT_TRUE(gl.ok());
    struct Size {
        int32_t width, height;
    };
    // The last size has a negative height: the file stores its top row first, and the texture must
    // still come out 4 rows high.
    for (Size size : {Size{256, 256}, Size{4, 8}, Size{2, 4}, Size{1, 2}, Size{8, -4}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const int32_t rows = size.height < 0 ? -size.height : size.height;
        std::vector<uint8_t> data =
            PatternBytes(PaddedRow(static_cast<size_t>(size.width) * 3) * rows, 3);
        BmpHeader header;
        header.width = size.width;
        header.height = size.height;
        disk.add("picture.bmp", MakeBmp(header, data));
        // Clears what the previous size left in GL. Without this, the binding and GL_MODULATE
        // checks could pass on old state even if the loader set neither.
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        const size_t releasesBefore = static_cast<size_t>(disk.releases);
        const size_t allocationsBefore = disk.allocations.size();

        uint32_t texture = 0;
        EXPECT_TRUE(LoadTextureFile(MakeCountedString("picture.bmp"), texture));

        EXPECT_NE(texture, 0u);
        EXPECT_EQ(glIsTexture(texture), GL_TRUE);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<uint32_t>(bound), texture);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE);
        GLint magFilter = 0, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(magFilter, GL_LINEAR);
        // GL's own default for shrinking expects mipmaps, and a texture holding just its base
        // level would count as incomplete under it.
        EXPECT_EQ(minFilter, GL_LINEAR);
        // These two stop the test instead of carrying on: the buffer below is sized from the
        // picture, and glGetTexImage would write past its end if the texture were larger.
        ASSERT_EQ(TextureLevel(0, GL_TEXTURE_WIDTH), size.width);
        ASSERT_EQ(TextureLevel(0, GL_TEXTURE_HEIGHT), rows);

        // Read back with the same alignment of 4 that the upload used.
        std::vector<uint8_t> stored(PaddedRow(static_cast<size_t>(size.width) * 3) * rows);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.data());
        EXPECT_EQ(HandedOutRows(stored.data(), size.width, rows),
                  ExpectedRows(data, size.width, size.height, 3));
        // GL keeps its copy; ours is let go.
        EXPECT_EQ(static_cast<size_t>(disk.releases) - releasesBefore,
                  disk.allocations.size() - allocationsBefore);
        EXPECT_TRUE(disk.messages.empty());
    }
}

TEST_F(TextureFileGl, PictureOf320By200IsScaledToPowersOfTwo) {
    ASSERT_TRUE(gl.ok());
    BmpHeader header;
    header.width = 320;
    header.height = 200;
    // A row is 3 * 320 = 960 bytes, already a multiple of 4, so the data needs no padding.
    disk.add("wide.bmp", MakeBmp(header, PatternBytes(3 * 320 * 200)));
    uint32_t texture = 0;
    EXPECT_TRUE(LoadTextureFile(MakeCountedString("wide.bmp"), texture));
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    const GLint width = TextureLevel(0, GL_TEXTURE_WIDTH);
    const GLint height = TextureLevel(0, GL_TEXTURE_HEIGHT);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // Clearing the lowest set bit leaves 0 just for a power of two: 256 & 255 is 0, while 320 &
    // 319 is 256. Zero would pass as well, hence the checks above.
    EXPECT_EQ(width & (width - 1), 0) << width;
    EXPECT_EQ(height & (height - 1), 0) << height;
    // The chain of mipmaps below it, down to 1 x 1.
    GLint level = 0;
    // Stops at the deepest level that exists. From a base 256 wide, that is level 8.
    while (TextureLevel(level + 1, GL_TEXTURE_WIDTH) > 0)
        ++level;
    EXPECT_EQ(TextureLevel(level, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(TextureLevel(level, GL_TEXTURE_HEIGHT), 1);
}

// Thin pictures the mipmap builder scales: every texel of the base level in
// the picture's one colour (its own scaler slid the colours of rows of 3 or
// 6 bytes along them).
TEST_F(TextureFileGl, ThinPicturesKeepTheirColourWhenScaled) {
    ASSERT_TRUE(gl.ok());
    struct Size {
        int32_t width, height;
    };
    // None of these heights is a power of two and the widths are 1 or 2, so TooThinToScale holds
    // for each and the reader widens the rows to 4 pixels before the upload.
    for (Size size : {Size{1, 600}, Size{2, 600}, Size{1, 3}, Size{2, 5}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const size_t rowSize = PaddedRow(static_cast<size_t>(size.width) * 3);
        // The padding stays 0, unlike any channel of the colour, so padding taken for pixels would
        // show up in the count below.
        std::vector<uint8_t> data(rowSize * static_cast<size_t>(size.height), 0);
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x) {
                uint8_t* pixel =
                    &data[rowSize * static_cast<size_t>(y) + 3 * static_cast<size_t>(x)];
                pixel[0] = 50, pixel[1] = 100, pixel[2] = 200; // blue, green, red
            }
        BmpHeader header;
        header.width = size.width;
        header.height = size.height;
        disk.add("thin.bmp", MakeBmp(header, data));
        uint32_t texture = 0;
        EXPECT_TRUE(LoadTextureFile(MakeCountedString("thin.bmp"), texture));
        const GLint width = TextureLevel(0, GL_TEXTURE_WIDTH);
        const GLint height = TextureLevel(0, GL_TEXTURE_HEIGHT);
        // A failed query gives -1, which would turn into a huge buffer size in the casts below.
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        std::vector<uint8_t> stored(3 * static_cast<size_t>(width) * static_cast<size_t>(height));
        // Rows without padding let the loop below step 3 bytes at a time through the whole buffer,
        // whatever width the scaler chose. The alignment goes back to 4 afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        size_t wrong = 0;
        for (size_t i = 0; i < stored.size(); i += 3)
            wrong += stored[i] != 200 || stored[i + 1] != 100 || stored[i + 2] != 50;
        EXPECT_EQ(wrong, 0u) << "of " << width << " x " << height << " texels";
    }
}

TEST_F(TextureFileGl, ShortPixelDataStillMakesTheTexture) {
    ASSERT_TRUE(gl.ok());
    // 24 of the 48 bytes: the two lower rows of the picture, since a positive height stores the
    // bottom row first.
    std::vector<uint8_t> data = PatternBytes(3 * 4 * 4 / 2);
    BmpHeader header;
    header.width = 4;
    header.height = 4;
    disk.add("short.bmp", MakeBmp(header, data));
    uint32_t texture = 0;
    EXPECT_TRUE(LoadTextureFile(MakeCountedString("short.bmp"), texture));
    // Must hold before messages[0] is read. The short read is reported once, yet loading goes on.
    ASSERT_EQ(disk.messages.size(), 1u);
    EXPECT_EQ(disk.messages[0].text, "Error reading bitmap data");
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    std::vector<uint8_t> stored(3 * 4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.data());
    // The reader fills what the file lacked with zeros, so the expected picture gets 24 zero
    // bytes, which are its two upper rows in black.
    data.resize(3 * 4 * 4, 0);
    EXPECT_EQ(HandedOutRows(stored.data(), 4, 4), ExpectedRows(data, 4, 4, 3));
}

} // namespace
