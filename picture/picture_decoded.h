// What the native program's own decoders (libjpeg, libpng, libtiff, libwebp,
// giflib) hand back: the picture as stored in the file, in the BMP reader's
// kind of block (red, green, blue, bottom row first, rows padded to 4
// bytes), with its orientation and colour profile still to apply, and what
// they had to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The largest ICC profile kept: real ones are a few KiB, the largest with
// lookup tables a few MiB.
constexpr size_t MaxIccProfile = 16u * 1024u * 1024u;

struct DecodedPicture {
    uint8_t* block = nullptr; // the program's allocator; null on failure
    int32_t width = 0;
    int32_t height = 0;
    int32_t orientation = 1; // EXIF, 1 to 8; 1 when the file says none
    // Why there is no picture; or, with a picture, what is wrong with it
    // (cut short, damaged): the decoder's own words behind ours. Empty when
    // there is nothing to say.
    char reason[256] = "";
    // Set, with no block, when the header gives more pixels than the cap
    // (PictureFitsBlock, texture/rgba_picture.h): width and height are then
    // the header's, and nothing was decoded.
    bool tooLarge = false;
    // The embedded ICC profile (the program's allocator), for
    // ApplyIccProfile; null where the file has none.
    uint8_t* profile = nullptr;
    size_t profileSize = 0;
};

// Each reads the whole stream, from where it stands, and leaves it open.
// None writes anything anywhere: their libraries' messages end up in
// reason. maxSide, when above 0, is the side the picture is wanted at
// most; a JPEG is then decoded as small as libjpeg may while its middle
// square, the part shown, is still at least that large (TextureSide's size,
// texture/picture_scale.h).
void DecodeJpeg(FILE* stream, int32_t maxSide, DecodedPicture& picture);
// PNG (libpng); one not interlaced is decoded row by row as small as a
// JPEG is (RowReduction, picture_reduce.h), never whole.
void DecodePng(FILE* stream, int32_t maxSide, DecodedPicture& picture);
// TIFF (libtiff), its first directory; the orientation is its own tag's.
// Decoded band by band as small as a PNG is, never whole.
void DecodeTiff(FILE* stream, int32_t maxSide, DecodedPicture& picture);
// WebP (libwebp), its first frame; lossy ones are decoded no larger than
// maxSide's TextureSide, as JPEG.
void DecodeWebp(FILE* stream, int32_t maxSide, DecodedPicture& picture);
// GIF (giflib), its first image on the screen it gives.
void DecodeGif(FILE* stream, DecodedPicture& picture);

// A block of width x height into picture (a decoder's start, once the size
// is known to fit the cap), its bytes not yet set: a page of it costs memory
// only once a row is written there, so that a small file claiming a large
// picture and failing at its first row costs next to nothing. Each row is
// had through BlockRow; rows never decoded are cleared with ClearRows
// before the picture is shown.
void StartBlock(DecodedPicture& picture, int32_t width, int32_t height);
// Row fromTop (0 the top row) of the block, its padding cleared; the
// decoder writes its 3 x width bytes.
uint8_t* BlockRow(DecodedPicture& picture, int32_t fromTop);
// Black for count rows from row fromTop (0 the top row), padding included.
void ClearRows(DecodedPicture& picture, int32_t fromTop, int32_t count);

// Keeps a copy of the file's ICC profile in picture (the first one given;
// none larger than MaxIccProfile).
void KeepIccProfile(const uint8_t* data, size_t size, DecodedPicture& picture);
// The block's colours from the kept profile's space to sRGB (lcms2), where
// it is a profile of RGB pixels lcms2 takes; the profile is let go either
// way. Before the orientation and any scaling, on the pixels as decoded.
void ApplyIccProfile(DecodedPicture& picture);

// The EXIF orientation in an APP1 segment's payload ("Exif\0\0" and the TIFF
// data) or in a PNG's eXIf chunk (the TIFF data alone), read with libexif; 1
// where it gives none or none of 1 to 8.
int32_t ExifOrientation(const uint8_t* data, uint32_t size, bool withExifHeader);
