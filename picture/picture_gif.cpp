// GIF through giflib rather than SDL2_image, whose own GIF reader mutated
// files crashed: the screen's size is checked before any pixel is read,
// then the first image alone is decoded, row by row, onto the screen. Its
// transparent pixels, and what it leaves of the screen, show black.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/rgba_picture.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int ReadStream(GifFileType* gif, GifByteType* buffer, int count) {
    return static_cast<int>(
        std::fread(buffer, 1, static_cast<size_t>(count), static_cast<FILE*>(gif->UserData)));
}

void Fail(DecodedPicture& picture, int error) {
    ReleaseMemory(picture.block);
    picture.block = nullptr;
    const char* text = GifErrorString(error);
    std::snprintf(picture.reason, sizeof picture.reason,
                  "not a picture the program can read (giflib: %.150s)",
                  text != nullptr ? text : "cannot decode");
}

// The transparent colour the graphics control extension before the image
// gives, or -1.
int TransparentColour(const GifByteType* extension) {
    GraphicsControlBlock control{};
    if (extension == nullptr || DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK)
        return -1;
    return control.TransparentColor;
}

// The rows of an interlaced image in the order they are stored: every 8th
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
int32_t StoredRow(int32_t index, int32_t height, bool interlaced) {
    if (!interlaced)
        return index;
    static const int32_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int32_t inPass =
            height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (index < inPass)
            return starts[pass] + index * steps[pass];
        index -= inPass;
    }
    return 0;
}

// The first image onto the block; false with error set where giflib fails.
bool ReadImage(GifFileType* gif, int transparent, DecodedPicture& picture, int& error, bool& cut) {
    if (DGifGetImageDesc(gif) != GIF_OK) {
        error = gif->Error;
        return false;
    }
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (desc.Width < 1 || desc.Height < 1 || map == nullptr) {
        error = D_GIF_ERR_NO_COLOR_MAP;
        return false;
    }
    // The screen grows to hold an image that lies beyond it.
    const int64_t screenWidth =
        gif->SWidth > desc.Left + desc.Width ? gif->SWidth : int64_t{desc.Left} + desc.Width;
    const int64_t screenHeight =
        gif->SHeight > desc.Top + desc.Height ? gif->SHeight : int64_t{desc.Top} + desc.Height;
    if (!PictureFitsBlock(screenWidth, screenHeight)) {
        picture.width = static_cast<int32_t>(screenWidth);
        picture.height = static_cast<int32_t>(screenHeight);
        picture.tooLarge = true;
        return true;
    }
    StartBlock(picture, static_cast<int32_t>(screenWidth), static_cast<int32_t>(screenHeight));
    // Each row of the screen black where the image first reaches it; the
    // rows it never reaches after it.
    std::vector<bool> reached(static_cast<size_t>(picture.height));
    auto* line = static_cast<GifPixelType*>(AllocateMemory(static_cast<size_t>(desc.Width)));
    for (int32_t index = 0; index < desc.Height; ++index) {
        if (DGifGetLine(gif, line, desc.Width) != GIF_OK) {
            error = gif->Error;
            // Rows before the break are shown, the rest black; with none,
            // there is no picture.
            cut = index > 0;
            if (!cut) {
                ReleaseMemory(line);
                ReleaseMemory(picture.block);
                picture.block = nullptr;
                return false;
            }
            break;
        }
        const int32_t y = desc.Top + StoredRow(index, desc.Height, desc.Interlace);
        uint8_t* row = BlockRow(picture, y);
        if (!reached[static_cast<size_t>(y)])
            ClearRows(picture, y, 1);
        reached[static_cast<size_t>(y)] = true;
        for (int32_t x = 0; x < desc.Width; ++x) {
            const int colour = line[x];
            if (colour == transparent || colour >= map->ColorCount)
                continue;
            uint8_t* pixel = row + 3 * static_cast<size_t>(desc.Left + x);
            pixel[0] = map->Colors[colour].Red;
            pixel[1] = map->Colors[colour].Green;
            pixel[2] = map->Colors[colour].Blue;
        }
    }
    ReleaseMemory(line);
    for (int32_t y = 0; y < picture.height; ++y)
        if (!reached[static_cast<size_t>(y)])
            ClearRows(picture, y, 1);
    return true;
}

} // namespace

void DecodeGif(FILE* stream, DecodedPicture& picture) {
    int error = 0;
    GifFileType* gif = DGifOpen(stream, ReadStream, &error);
    if (gif == nullptr) {
        Fail(picture, error);
        return;
    }
    // Records up to the first image: extensions before it are skipped but
    // for the graphics control, which gives its transparent colour.
    int transparent = -1;
    bool read = false, cut = false;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            error = gif->Error;
            break;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            read = ReadImage(gif, transparent, picture, error, cut);
            break;
        }
        if (record != EXTENSION_RECORD_TYPE)
            break; // the end before any image
        int code = 0;
        GifByteType* extension = nullptr;
        bool failed = DGifGetExtension(gif, &code, &extension) != GIF_OK;
        if (!failed && code == GRAPHICS_EXT_FUNC_CODE)
            transparent = TransparentColour(extension);
        while (!failed && extension != nullptr)
            failed = DGifGetExtensionNext(gif, &extension) != GIF_OK;
        if (failed) {
            error = gif->Error;
            break;
        }
    }
    int closeError = 0;
    DGifCloseFile(gif, &closeError);
    if (!read) {
        Fail(picture, error != 0 ? error : D_GIF_ERR_NO_IMAG_DSCR);
        return;
    }
    if (cut) {
        const char* text = GifErrorString(error);
        std::snprintf(picture.reason, sizeof picture.reason,
                      "the picture is damaged or cut short; what could not be read shows black "
                      "(giflib: %.120s)",
                      text != nullptr ? text : "cannot decode");
    }
}
