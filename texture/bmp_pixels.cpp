#include "texture/bmp_pixels.h"

#include <algorithm>

namespace {

// Blue, green, red to red, green, blue within one row of 3-byte pixels; the
// row's padding is left as it is.
void SwapRow24(uint8_t* row, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, row += 3) {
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
            const uint32_t pixel = ReadLittle32(in);
            out[0] = static_cast<uint8_t>(pixel >> layout.redShift);
            out[1] = static_cast<uint8_t>(pixel >> layout.greenShift);
            out[2] = static_cast<uint8_t>(pixel >> layout.blueShift);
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

bool TooThinToScale(int32_t width, int32_t height) {
    // A power of two is not scaled.
    return (width == 1 || width == 2) && height > 0 && (height & (height - 1)) != 0;
}

void WidenRows(const uint8_t* block, int32_t width, int32_t height, uint8_t* wide) {
    const size_t rowSize = width == 1 ? 4 : 8;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = block + rowSize * static_cast<size_t>(y);
        uint8_t* to = wide + 3 * WidenedWidth * static_cast<size_t>(y);
        for (int32_t x = 0; x < WidenedWidth; ++x) {
            const uint8_t* pixel = row + 3 * (x * width / WidenedWidth);
            std::copy(pixel, pixel + 3, to + 3 * x);
        }
    }
}
