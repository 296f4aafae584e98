// PNG through libpng itself rather than SDL2_image, whose libpng prints its
// errors to standard error unprefixed: here they come to us. A file cut
// short or damaged part way still shows what was read, the rest black, as
// the BMP reader shows a short file.
#include "picture/picture_decoded.h"

#include "picture/picture_reduce.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

struct PngMessages {
    char error[200];
    char warning[200];
    FILE* stream;
    bool cut; // the file ended inside a read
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

// libpng's reads, from the stream. libpng asks for a whole chunk's worth of
// image data at once and gives up on the lot when the file ends inside it,
// so that a small file cut short would show no row at all: here the part
// that is there is handed over, the rest zeros, which end the compressed
// data where it was cut; a read after that is the error.
void ReadStream(png_structp png, png_bytep into, size_t count) {
    auto* messages = static_cast<PngMessages*>(png_get_io_ptr(png));
    if (messages->cut)
        png_error(png, "the file is cut short");
    const size_t got = std::fread(into, 1, count, messages->stream);
    if (got < count) {
        messages->cut = true;
        std::memset(into + got, 0, count - got);
    }
}

} // namespace

void DecodePng(FILE* stream, int32_t maxSide, DecodedPicture& picture) {
    PngMessages messages{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, OnError, OnWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(picture.reason, sizeof picture.reason, "libpng cannot start");
        return;
    }
    // Rows libpng has given so far (of the first pass, for an interlaced
    // file): with one or more a picture to show, the rest black.
    volatile int32_t rowsRead = 0;
    ReducedRows rows;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        // The rows read so far of a band under way, shown too.
        if (rows.band != nullptr) {
            KeepRowsGiven(rows);
            rowsRead = rows.shown;
        }
        EndReducedRows(rows);
        if (picture.block != nullptr && rowsRead > 0)
            ClearRows(picture, rowsRead, picture.height - rowsRead);
        if (rowsRead == 0) {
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
    messages.stream = stream;
    png_set_read_fn(png, &messages, ReadStream);
    // A chunk other than the image data is read whole, and its length is the
    // file's word: none may ask for more than a profile is kept at.
    png_set_chunk_malloc_max(png, MaxIccProfile);
    // That limit does not reach every chunk libpng knows: a tEXt whose length
    // claims a gigabyte is allocated whole before it is read. Of the chunks
    // beside the image's own only the profile and the EXIF are used, so every
    // other one is passed over as it is read, never held.
    static constexpr png_byte usedChunks[] = {'i', 'C', 'C', 'P', '\0', 'e', 'X', 'I', 'f', '\0'};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, usedChunks, 2);
    png_read_info(png, info);
    const auto width = static_cast<int32_t>(png_get_image_width(png, info));
    const auto height = static_cast<int32_t>(png_get_image_height(png, info));
    // Row by row, a picture is decoded as small as still gives its texture
    // every pixel, and only what is shown of it kept (PlanRows): a photo
    // beyond the cap is then shown. The passes of an interlaced one each
    // cross every row: it is decoded whole, and must fit whole.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const RowPlan plan =
        maxSide > 0 && !interlaced ? PlanRows(width, height, maxSide) : RowPlan{1, false};
    int32_t toWidth = 0, toHeight = 0;
    PlannedSize(width, height, plan, toWidth, toHeight);
    if (!PictureFitsBlock(toWidth, toHeight)) {
        png_destroy_read_struct(&png, &info, nullptr);
        picture.width = width;
        picture.height = height;
        picture.tooLarge = true;
        return;
    }
    png_charp profileName = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(png, info, &profileName, &compression, &profile, &profileSize) != 0)
        KeepIccProfile(profile, profileSize, picture);

    // Whatever the file holds to 8-bit red, green, blue: palettes and grey
    // expanded, 16 bits cut to 8, alpha dropped (shown opaque, as a BMP's
    // fourth byte is).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!StartReducedRows(rows, picture, width, height, plan)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    if (passes > 1) {
        // The passes add pixels to rows already there: black to start with.
        // (Then a short file's pages are all written.)
        ClearRows(picture, 0, picture.height);
        for (int pass = 0; pass < passes; ++pass) {
            for (int32_t y = 0; y < picture.height; ++y) {
                png_read_row(png, BlockRow(picture, y), nullptr);
                if (pass == 0)
                    rowsRead = y + 1;
            }
        }
    } else {
        for (int32_t y = 0; y < height; ++y) {
            png_read_row(png, NextRow(rows), nullptr);
            RowGiven(rows);
            rowsRead = rows.shown;
        }
    }
    EndReducedRows(rows);
    // Every row is there: the rest of the file is metadata.
    rowsRead = picture.height;
    // The chunks after the image data too: an eXIf there is as good as
    // one before it (ImageMagick writes it there).
    png_read_end(png, info);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif != nullptr)
        picture.orientation = ExifOrientation(exif, exifSize, false);
    png_destroy_read_struct(&png, &info, nullptr);
    if (messages.warning[0] != '\0')
        std::snprintf(picture.reason, sizeof picture.reason,
                      "the picture may be damaged (libpng: %.120s)", messages.warning);
}
