// What the native program's own decoders (libjpeg, libpng) hand back: the
// picture as stored in the file, in the BMP reader's kind of block (red,
// green, blue, bottom row first, rows padded to 4 bytes), with its EXIF
// orientation still to apply, and what they had to say.
#pragma once

#include <cstdint>
#include <cstdio>

struct DecodedPicture {
    uint8_t* block = nullptr; // the program's allocator; null on failure
    int32_t width = 0;
    int32_t height = 0;
    int32_t orientation = 1; // EXIF, 1 to 8; 1 when the file says none
    // Why there is no picture; or, with a picture, what is wrong with it
    // (cut short, damaged): the decoder's own words behind ours. Empty when
    // there is nothing to say.
    char reason[256] = "";
};

// Each reads the whole stream, from where it stands, and leaves it open.
// Neither writes anything anywhere: their libraries' messages end up in
// reason. maxSide, when above 0, is the side the picture is wanted at
// most; a JPEG is then decoded as small as libjpeg may while still at
// least that large (TextureSide's size, texture/picture_scale.h).
void DecodeJpeg(FILE* stream, int32_t maxSide, DecodedPicture& picture);
void DecodePng(FILE* stream, DecodedPicture& picture);

// The EXIF orientation in an APP1 segment's payload ("Exif\0\0" and the TIFF
// data) or in a PNG's eXIf chunk (the TIFF data alone), read with libexif; 1
// where it gives none or none of 1 to 8.
int32_t ExifOrientation(const uint8_t* data, uint32_t size, bool withExifHeader);
