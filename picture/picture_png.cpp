// PNG through libpng itself rather than SDL2_image, whose libpng prints its
// errors to standard error unprefixed: here they come to us. A file cut
// short or damaged part way still shows what was read, the rest black, as
// the BMP reader shows a short file.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

struct PngMessages {
    char error[200];
    char warning[200];
};

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
    std::snprintf(messages->error, sizeof messages->error, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp text) {
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
    if (messages->warning[0] == '\0')
        std::snprintf(messages->warning, sizeof messages->warning, "%s", text);
}

} // namespace

void DecodePng(FILE* stream, DecodedPicture& picture) {
    PngMessages messages{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, OnError, OnWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(picture.reason, sizeof picture.reason, "libpng cannot start");
        return;
    }
    // Rows handed to libpng so far: with one or more a picture to show.
    volatile bool anyRow = false;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!anyRow) {
            ReleaseMemory(picture.block);
            picture.block = nullptr;
            std::snprintf(picture.reason, sizeof picture.reason,
                          "not a picture the program can read (libpng: %.120s)", messages.error);
        } else {
            std::snprintf(picture.reason, sizeof picture.reason,
                          "the picture is damaged or cut short; what could not be read shows "
                          "black (libpng: %.120s)",
                          messages.error);
        }
        return;
    }
    png_init_io(png, stream);
    png_read_info(png, info);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif != nullptr)
        picture.orientation = ExifOrientation(exif, exifSize, false);

    // Whatever the file holds to 8-bit red, green, blue: palettes and grey
    // expanded, 16 bits cut to 8, alpha dropped (shown opaque, as a BMP's
    // fourth byte is).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const auto width = static_cast<int32_t>(png_get_image_width(png, info));
    const auto height = static_cast<int32_t>(png_get_image_height(png, info));
    const size_t rowSize = BlockRowSize(width);
    // Zeroed, so that rows a short file leaves unread are black.
    picture.block = static_cast<uint8_t*>(AllocateMemory(rowSize * static_cast<size_t>(height)));
    std::memset(picture.block, 0, rowSize * static_cast<size_t>(height));
    picture.width = width;
    picture.height = height;
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < height; ++y) {
            anyRow = true;
            png_read_row(png, picture.block + rowSize * static_cast<size_t>(height - 1 - y),
                         nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (messages.warning[0] != '\0')
        std::snprintf(picture.reason, sizeof picture.reason,
                      "the picture may be damaged (libpng: %.120s)", messages.warning);
}
