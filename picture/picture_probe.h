// What the native program makes of a picture file's first bytes, before it
// decodes anything: which reader takes it, and its size where the header
// tells it, so that a picture too large is refused before any memory is
// asked for. No I/O here.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PictureKind {
    ReaderBmp, // 24 or 32 bits, uncompressed: our own BMP reader, as the exe
    OtherBmp,  // any other BMP (8 bits, RLE, OS/2): the shell's reader
    Png,       // libpng (DecodePng)
    Jpeg,      // libjpeg (DecodeJpeg)
    Tiff,      // libtiff (DecodeTiff), which reads the size from the first directory
    Gif,       // giflib (DecodeGif)
    Webp,      // libwebp (DecodeWebp)
    Pnm,       // PBM, PGM, PPM (P1 to P6): the shell's reader
    Pcx,       // the shell's reader
    Tga,       // by its name alone (NamedTga; ProbeTga): the shell's reader
    Svg,       // a drawing, which the program does not draw
    Unknown,   // no format the program reads
};

struct PictureProbe {
    PictureKind kind;
    bool sizeKnown;
    int64_t width; // as the header says; may be zero or negative
    int64_t height;
};

// The bytes to hand ProbePicture: enough for every header it reads, and for
// a JPEG's frame header behind the usual metadata.
constexpr size_t ProbeBytes = 64 * 1024;

// From the file's first count bytes (fewer when the file is shorter).
PictureProbe ProbePicture(const uint8_t* bytes, size_t count);

// Whether the path ends in ".tga", in any case: TGA files carry no
// signature, so they are known by their name.
bool NamedTga(const char* path);
// A TGA header's size, for a file NamedTga takes that ProbePicture does not
// know: Tga, its size known where the 18-byte header is there.
PictureProbe ProbeTga(const uint8_t* bytes, size_t count);

// Whether the size it gives may be shown is PictureFitsBlock's to say
// (texture/rgba_picture.h), as for the page's pictures.
