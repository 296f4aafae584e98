// The native program's picture, read whole before any window opens, so that
// a file it cannot show is refused at once with the reason: BMPs of the
// kinds the exe reads through the same BMP reader, everything else through
// SDL2_image, within the same cap on its size.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

// Reads path into the pixels the texture is made from. False when it cannot
// be shown, with the reason in one line (without the path) in reason: the
// system's text for a file that cannot be opened, or a file that is not a
// regular one (a FIFO is never waited on), is empty, is larger than the cap
// (checked from the header before decoding where the format tells its size
// there) or holds no picture either reader takes. Messages the BMP reader
// gives for a picture it still reads (a short file) are shown as the exe
// shows them.
bool PreparePicture(const char* path, char (&reason)[256]);

// For requiredBitmapReader: the pixels PreparePicture read, handed out once
// as LoadBitmapFile hands them (rows of red, green, blue bytes, bottom row
// first, each padded to 4 bytes); the caller releases them. Without
// prepared pixels, LoadBitmapFile itself.
void TakePreparedPicture(CountedString fileName, int32_t& width, int32_t& height,
                         uint8_t*& pixelData);
