// The native program's picture, read whole before any window opens, so that
// a file it cannot show is refused at once with the reason: BMPs of the
// kinds the exe reads through the same BMP reader, JPEG and PNG through
// libjpeg and libpng (picture_decoded.h), everything else through the
// shell's own reader (PictureShell), all within the same cap on its size.
#pragma once

#include "core/counted_string.h"
#include "picture/picture_decoded.h"
#include "picture/picture_probe.h"

#include <cstdint>
#include <cstdio>

// What the shell lends the load: a reader for the formats the program does
// not decode itself, and what it knows of the window once one is open.
struct PictureShell {
    // Reads a picture none of the program's own decoders takes from stream
    // (open at its start; left open), as DecodeJpeg does. path is the file's
    // name; kind what the probe made of it (picture_probe.h): OtherBmp, Pnm,
    // Pcx and Tga sized and within the cap already, Unknown for a file the
    // probe knows nothing of. A picture larger than the cap
    // (PictureFitsBlock, texture/rgba_picture.h) is refused with
    // SayTooLarge's reason before more memory is asked for it.
    void (*decodeOther)(const char* path, PictureKind kind, FILE* stream, DecodedPicture& picture);
    // The largest side the picture may be shown at now (the GL's largest
    // texture and the screen, SideLimit in texture/picture_scale.h); 0 when
    // neither is known.
    int32_t (*shownSideLimit)();
    // What a reader had to say of a picture it still gave, about the file at
    // path, for the shell to tell as it tells its other lines: the BMP
    // reader's message, with the caption of the exe's box for it ("BMP
    // Unit"), or a decoder's warning (caption null). The load writes nothing
    // itself.
    void (*warn)(const char* path, const char* text, const char* caption);
};

// Reads path into the pixels the texture is made from. False when it cannot
// be shown, with the reason in one line (without the path) in reason: the
// system's text for a file that cannot be opened, or a file that is not a
// regular one, a pipe or a socket (a pipe is read into memory first,
// picture_pipe.h; a FIFO's open never waits for a writer), is empty, is larger than the cap
// (checked from the header before decoding where the format tells its size
// there) or holds no picture any reader takes. What the BMP reader or a
// decoder says of a picture it still gives (a short file) goes to the
// shell's warn. shell is kept for TakePreparedPicture.
bool PreparePicture(const char* path, const PictureShell& shell, char (&reason)[256]);

// For requiredBitmapReader: the pixels PreparePicture read, no larger than
// the shell's shownSideLimit then allows, handed out once as LoadBitmapFile
// hands them (rows of red, green, blue bytes, bottom row first, each padded
// to 4 bytes); the caller releases them. Without prepared pixels,
// LoadBitmapFile itself.
void TakePreparedPicture(CountedString fileName, int32_t& width, int32_t& height,
                         uint8_t*& pixelData);

// The reason for a picture of width x height that is not shown for its size:
// none at all (a side below 1), or more pixels than the cap.
void SayTooLarge(int64_t width, int64_t height, char (&reason)[256]);
