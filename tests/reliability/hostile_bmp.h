// Hostile pictures for the BMP reader: every truncation point of the two
// headers and of the colour table, sizes whose products overflow 32 bits,
// absurd image sizes and colour counts, offsets beyond the end of the file,
// negative and zero sizes, and the bit depths the reader was not built for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fields of the two headers, with the values of a sound 4 by 4 picture.
struct BmpFields {
    uint16_t type = 0x4D42; // "BM"
    uint32_t fileSize = 0;  // 0: filled in from the bytes written
    uint32_t offBits = 54;
    uint32_t headerSize = 40;
    int32_t width = 4;
    int32_t height = 4;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// The headers, then paletteBytes and pixelBytes of a fixed pattern.
std::vector<uint8_t> BuildBmp(const BmpFields& fields, size_t paletteBytes, size_t pixelBytes);

// What a picture must lead to, by what the reader is built to do.
enum class HostileEnd {
    // Loads: a texture from a block that covers the upload.
    Loads,
    // Loads after "Error reading bitmap data", the unread rest made defined.
    LoadsShort,
    // "Error reading palette", then "Unable to load ", exit code 1.
    PaletteShort,
    // Not a picture: a message, then "Unable to load ", exit code 1.
    Refused,
    // More memory than a 32-bit process has: refused as above, or the fatal
    // report with error 203 and exit code 4.
    RefusedOrOutOfMemory,
    // Outside what the reader was built for: loaded safely or refused.
    LoadsOrRefused,
};

const char* HostileEndName(HostileEnd end);

struct HostileCase {
    std::string name;
    std::vector<uint8_t> bytes;
    HostileEnd end;
};

std::vector<HostileCase> HostilePictures();
