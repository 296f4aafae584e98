/*
 * Copies a picture into a new block, mirrored or turned as its orientation value asks. The loop
 * runs over the upright picture and works out for each pixel which stored pixel belongs there, so
 * every output pixel is written exactly once. Coordinates count from the top left, while both
 * blocks keep their bottom row first, so rows are flipped on reading and on writing.
 */
#include "texture/picture_orient.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstddef>

bool OrientationSwapsSides(int32_t orientation) {
    return orientation >= 5 && orientation <= 8;
}

uint8_t* OrientBlock(const uint8_t* block, int32_t width, int32_t height, int32_t orientation,
                     int32_t& uprightWidth, int32_t& uprightHeight) {
    if (orientation < 2 || orientation > 8)
        return nullptr;
    const bool swaps = OrientationSwapsSides(orientation);
    const int32_t toWidth = swaps ? height : width;
    const int32_t toHeight = swaps ? width : height;
    const size_t rowSize = BlockRowSize(width);
    const size_t toRowSize = BlockRowSize(toWidth);
    auto* upright =
        static_cast<uint8_t*>(AllocateMemory(toRowSize * static_cast<size_t>(toHeight)));
    // (x, y) counted from the upright picture's top left; the stored pixel
    // shown there, counted from the stored picture's top left.
    for (int32_t y = 0; y < toHeight; ++y) {
        // With 3 upright rows, y = 0 is the top one and lands in row 2 of the block, the last.
        uint8_t* to = upright + toRowSize * static_cast<size_t>(toHeight - 1 - y);
        for (int32_t x = 0; x < toWidth; ++x) {
            int32_t fromX = x, fromY = y;
            switch (orientation) {
            case 2:
                fromX = width - 1 - x;
                break;
            case 3:
                fromX = width - 1 - x, fromY = height - 1 - y;
                break;
            case 4:
                fromY = height - 1 - y;
                break;
            case 5:
                fromX = y, fromY = x;
                break;
            case 6:
                // For a stored picture 3 wide and 2 high, the upright top left comes from stored
                // (0, 1), the bottom left corner.
                fromX = y, fromY = height - 1 - x;
                break;
            case 7:
                fromX = width - 1 - y, fromY = height - 1 - x;
                break;
            default:
                fromX = width - 1 - y, fromY = x;
                break; // 8
            }
            const uint8_t* from = block + rowSize * static_cast<size_t>(height - 1 - fromY) +
                                  3 * static_cast<size_t>(fromX);
            to[3 * x] = from[0];
            to[3 * x + 1] = from[1];
            to[3 * x + 2] = from[2];
        }
        for (size_t pad = 3 * static_cast<size_t>(toWidth); pad < toRowSize; ++pad)
            to[pad] = 0;
    }
    // Written on success alone; the early null return leaves the caller's values as they were.
    uprightWidth = toWidth;
    uprightHeight = toHeight;
    return upright;
}
