/*
 * Loads a picture through a replaceable reader and treats a null block as fatal.
 */
#include "texture/required_bitmap.h"

#include "core/platform.h"
#include "texture/bmp_reader.h"

BitmapReader requiredBitmapReader = LoadBitmapFile;

void LoadRequiredBitmap(CountedString fileName, int32_t& width, int32_t& height,
                        uint8_t*& pixelData) {
    // Cleared first, so that a reader that leaves it untouched on failure is still seen to have
    // failed.
    pixelData = nullptr;
    requiredBitmapReader(fileName, width, height, pixelData);
    if (pixelData == nullptr) {
        CopyToBuffer(JoinCountedStrings(MakeCountedString("Unable to load "), fileName),
                     textBuffer);
        platform.showMessage(textBuffer, "Loading Textures", MessageOk);
        // No picture, no demo: the window and context go with the process.
        EndProcess(1);
    }
}
