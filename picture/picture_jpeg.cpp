// JPEG through libjpeg itself rather than SDL2_image: its messages come to
// us instead of standard error, CMYK and YCCK files get their colours, EXIF
// segments are kept for the orientation, and a large photo is decoded no
// larger than it is wanted (libjpeg's scaling by eighths), all in one block.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// libjpeg's error manager, ours: an error jumps back instead of exiting,
// a warning (a file cut short, a damaged segment) is kept, the first one.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char warning[JMSG_LENGTH_MAX];
    uint8_t* cmykRow; // freed on the way out, also after an error
};

JpegErrors& ErrorsOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(ErrorsOf(info).back, 1);
}

void OnMessage(j_common_ptr info, int level) {
    // Below 0 a warning; 0 and up trace messages, which are not wanted.
    JpegErrors& errors = ErrorsOf(info);
    if (level < 0 && errors.warning[0] == '\0')
        (*info->err->format_message)(info, errors.warning);
}

// One CMYK pixel to red, green, blue. Adobe's writers (Photoshop) store the
// inks inverted, 255 for none; a file without Adobe's segment stores them
// plain, 0 for none.
void CmykToRgb(const uint8_t* cmyk, int32_t width, bool inverted, uint8_t* rgb) {
    for (int32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned black = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = static_cast<uint8_t>((ink * black + 127) / 255);
        }
    }
}

void FindOrientation(jpeg_decompress_struct& info, DecodedPicture& picture) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            picture.orientation = ExifOrientation(marker->data, marker->data_length, true);
            return;
        }
    }
}

} // namespace

void DecodeJpeg(FILE* stream, int32_t maxSide, DecodedPicture& picture) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = OnMessage;
    if (setjmp(errors.back) != 0) {
        char message[JMSG_LENGTH_MAX];
        (*errors.manager.format_message)(reinterpret_cast<j_common_ptr>(&info), message);
        jpeg_destroy_decompress(&info);
        ReleaseMemory(errors.cmykRow);
        errors.cmykRow = nullptr;
        ReleaseMemory(picture.block);
        picture.block = nullptr;
        ReleaseMemory(picture.profile);
        picture.profile = nullptr;
        std::snprintf(picture.reason, sizeof picture.reason,
                      "not a picture the program can read (libjpeg: %.120s)", message);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF); // ICC profiles, in parts
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // A sequential JPEG is decoded a few rows at a time, at the scale asked
    // for: what must fit the cap is the block it gives, so that a photo of
    // 100 or 200 megapixels is shown. A progressive one keeps every
    // coefficient of the whole picture until its last scan: the whole
    // picture must fit. (The probe leaves JPEG's size to this check, which
    // also meets a frame header beyond what the probe reads.)
    if (maxSide > 0) {
        // Only the middle square is shown (MiddleSquare), at this side.
        const auto width = static_cast<int32_t>(info.image_width);
        const auto height = static_cast<int32_t>(info.image_height);
        const int32_t side = TextureSide(MiddleSquare(width, height).width, maxSide);
        info.scale_num = static_cast<unsigned>(JpegScaleEighths(width, height, side, side));
        info.scale_denom = 8;
    }
    jpeg_calc_output_dimensions(&info);
    if (!PictureFitsBlock(info.output_width, info.output_height) ||
        (info.progressive_mode != FALSE &&
         !PictureFitsBlock(info.image_width, info.image_height))) {
        picture.width = static_cast<int32_t>(info.image_width);
        picture.height = static_cast<int32_t>(info.image_height);
        picture.tooLarge = true;
        jpeg_destroy_decompress(&info);
        return;
    }
    FindOrientation(info, picture);
    JOCTET* profile = nullptr;
    unsigned profileSize = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profileSize) != 0) {
        KeepIccProfile(profile, profileSize, picture);
        std::free(profile); // libjpeg's own allocation
    }

    jpeg_start_decompress(&info);
    const auto width = static_cast<int32_t>(info.output_width);
    const auto height = static_cast<int32_t>(info.output_height);
    const size_t rowSize = BlockRowSize(width);
    picture.block = static_cast<uint8_t*>(AllocateMemory(rowSize * info.output_height));
    picture.width = width;
    picture.height = height;
    if (cmyk)
        errors.cmykRow = static_cast<uint8_t*>(AllocateMemory(4 * static_cast<size_t>(width)));
    // Top row first from libjpeg, bottom row first into the block.
    while (info.output_scanline < info.output_height) {
        uint8_t* row = picture.block + rowSize * (info.output_height - 1 - info.output_scanline);
        JSAMPROW into = cmyk ? errors.cmykRow : row;
        jpeg_read_scanlines(&info, &into, 1);
        if (cmyk)
            CmykToRgb(errors.cmykRow, width, info.saw_Adobe_marker != 0, row);
        std::memset(row + 3 * static_cast<size_t>(width), 0,
                    rowSize - 3 * static_cast<size_t>(width));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    ReleaseMemory(errors.cmykRow);
    if (errors.warning[0] != '\0')
        std::snprintf(picture.reason, sizeof picture.reason,
                      "the picture is damaged or cut short; what could not be read shows grey "
                      "(libjpeg: %.120s)",
                      errors.warning);
}
