// What the reader makes of a file's headers: which files it takes, where
// their pixels are and how large the pixel block must be. No I/O here.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t HeadersSize = FileHeaderSize + InfoHeaderSize;

// The channel masks of a BI_BITFIELDS file: red, green, blue, 4 bytes each,
// directly behind the 40-byte header (inside a longer header, or after it).
constexpr uint32_t MaskBytes = 12;

// No picture may ask for more than this: 8192 x 8192 at 24 bits still fits,
// and on a 32-bit process a larger request would be a guess at the memory.
constexpr uint64_t MaxBitmapBlock = 256u * 1024u * 1024u;

// The bytes of one row of the block the reader hands out: 3 x width,
// padded to 4. For a width within the cap (MaxBitmapBlock), which keeps it
// within size_t on a 32-bit process too.
size_t BlockRowSize(int64_t width);

struct BitmapLayout {
    int32_t width;          // as handed out: positive
    int32_t height;         // as handed out: zero or positive
    bool topDown;           // the file stores its top row first
    uint32_t filePixelSize; // 3 or 4 bytes in the file
    uint32_t fileRowSize;   // bytes per row in the file, padding included
    uint32_t rowSize;       // bytes per row handed out: 3 x width, padded to 4
    uint32_t imageSize;     // bytes read into the pixel block, and its size
    uint32_t paletteSize;   // bytes taken as the colour table (biClrUsed)
    uint32_t skipSize;      // bytes after the colour table before the pixels
    bool needsMasks;        // BI_BITFIELDS: the channels come from the masks
    // Where each channel's 8 bits sit in a 4-byte file pixel read as a
    // little-endian word.
    uint8_t redShift, greenShift, blueShift;
};

// The pixel kinds the reader converts: 24 bits uncompressed, 32 bits
// uncompressed or with channel masks (BI_BITFIELDS).
bool ReaderTakesPixels(uint32_t bitCount, uint32_t compression);

// Decides from the 54 header bytes whether the file can be read, and how.
// False for every file outside what the reader converts.
bool DecideBitmapLayout(const uint8_t (&headers)[HeadersSize], BitmapLayout& layout);

// Takes the channels from BI_BITFIELDS masks; false unless each of red,
// green and blue is 8 contiguous bits and no two of them overlap.
bool ApplyChannelMasks(const uint8_t (&masks)[MaskBytes], BitmapLayout& layout);

inline uint32_t ReadLittle16(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
}
inline uint32_t ReadLittle32(const uint8_t* bytes) {
    return ReadLittle16(bytes) | ReadLittle16(bytes + 2) << 16;
}
