// libtiff, which SDL2_image reads TIFF files with, writes its errors and
// warnings to standard error as they are ("TIFFReadDirectory: …") unless
// the program sets handlers of its own: these keep its first error for the
// program to say in a line of its own, and drop its warnings (unknown tags
// and the like, which do not keep a picture from showing).
#pragma once

// Sets the handlers (process-wide in libtiff) and forgets any message kept.
void CatchTiffMessages();

// libtiff's first error since CatchTiffMessages, or null.
const char* CaughtTiffError();
