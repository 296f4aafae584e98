#include "texture/bmp_pixels.h"

#include <algorithm>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word swap assumes x86 byte order");

namespace {

// Blue, green, red to red, green, blue within one row of 3-byte pixels.
// Four pixels at a time as three 32-bit words: byte by byte, the swap took
// longer than reading the file.
void SwapRow24(uint8_t* row, uint32_t width) {
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4, row += 12) {
        // In, lowest byte first: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
        // out:                   r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3
        uint32_t in[3];
        std::memcpy(in, row, sizeof in);
        const uint32_t out[3] = {
            (in[0] & 0x0000FF00u) | (in[0] >> 16 & 0xFFu) | (in[0] & 0xFFu) << 16 |
                (in[1] >> 8 & 0xFFu) << 24,
            (in[1] & 0xFF0000FFu) | (in[0] >> 24) << 8 | (in[2] & 0xFFu) << 16,
            (in[1] >> 16 & 0xFFu) | (in[2] >> 24) << 8 | (in[2] & 0x00FF0000u) |
                (in[2] >> 8 & 0xFFu) << 24,
        };
        std::memcpy(row, out, sizeof out);
    }
    for (; x < width; ++x, row += 3) {
        const uint8_t blue = row[0];
        row[0] = row[2];
        row[2] = blue;
    }
}

// 4-byte file pixels to 3-byte ones, front to back in the same block: each
// pixel is read whole before its 3 bytes are written, and those never reach
// past the file pixel just read, since a padded 3-byte row is no longer
// than a 4-byte one.
void Narrow32(uint8_t* block, const BitmapLayout& layout) {
    const uint32_t width = static_cast<uint32_t>(layout.width);
    const uint32_t rows = static_cast<uint32_t>(layout.height);
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* in = block + static_cast<size_t>(y) * layout.fileRowSize;
        uint8_t* out = block + static_cast<size_t>(y) * layout.rowSize;
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
            const uint8_t red = in[layout.red];
            const uint8_t green = in[layout.green];
            const uint8_t blue = in[layout.blue];
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    }
}

void FlipRows(uint8_t* block, const BitmapLayout& layout) {
    const size_t rowSize = layout.rowSize;
    uint8_t* low = block;
    uint8_t* high = block + (static_cast<size_t>(layout.height) - 1) * rowSize;
    for (; low < high; low += rowSize, high -= rowSize)
        std::swap_ranges(low, low + rowSize, high);
}

} // namespace

void ArrangePixels(uint8_t* block, const BitmapLayout& layout) {
    if (block == nullptr || layout.height == 0)
        return;
    if (layout.filePixelSize == 4) {
        Narrow32(block, layout);
    } else {
        const uint32_t width = static_cast<uint32_t>(layout.width);
        for (int32_t y = 0; y < layout.height; ++y)
            SwapRow24(block + static_cast<size_t>(y) * layout.rowSize, width);
    }
    if (layout.topDown)
        FlipRows(block, layout);
}
