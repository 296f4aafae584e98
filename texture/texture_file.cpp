#include "texture/texture_file.h"

#include "core/counted_string.h"
#include "core/memory.h"
#include "gl/gl_api.h"
#include "texture/required_bitmap.h"

bool LoadTextureFile(CountedString fileName, uint32_t& texture) {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixelData = nullptr;
    // Without a picture this does not return.
    LoadRequiredBitmap(fileName, width, height, pixelData);

    GLuint name = 0;
    gl.GenTextures(1, &name);
    texture = name;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows are padded to 4 bytes, as the initial unpack alignment reads them.
    gl.gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixelData);
    // GL holds its own copy now.
    ReleaseMemory(pixelData);
    return true;
}
