/*
 * Turns rows counted from the top into places in a block stored bottom row first, and clears what
 * no decoder will write.
 */
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstring>

void StartBlock(DecodedPicture& picture, int32_t width, int32_t height) {
    picture.block =
        static_cast<uint8_t*>(AllocateMemory(BlockRowSize(width) * static_cast<size_t>(height)));
    picture.width = width;
    picture.height = height;
}

uint8_t* BlockRow(DecodedPicture& picture, int32_t fromTop) {
    const size_t rowSize = BlockRowSize(picture.width);
    // At height 10, row 0 from the top is the block's stored row 9.
    uint8_t* row = picture.block + rowSize * static_cast<size_t>(picture.height - 1 - fromTop);
    // Width 5 fills 15 bytes of a 16-byte row, so one is cleared; pixels already there stay.
    std::memset(row + 3 * static_cast<size_t>(picture.width), 0,
                rowSize - 3 * static_cast<size_t>(picture.width));
    return row;
}

void ClearRows(DecodedPicture& picture, int32_t fromTop, int32_t count) {
    const size_t rowSize = BlockRowSize(picture.width);
    for (int32_t y = fromTop; y < fromTop + count; ++y)
        std::memset(picture.block + rowSize * static_cast<size_t>(picture.height - 1 - y), 0,
                    rowSize);
}
