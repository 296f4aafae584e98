#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"

#include <cstring>

void StartBlock(DecodedPicture& picture, int32_t width, int32_t height) {
    const size_t size = BlockRowSize(width) * static_cast<size_t>(height);
    picture.block = static_cast<uint8_t*>(AllocateMemory(size));
    std::memset(picture.block, 0, size);
    picture.width = width;
    picture.height = height;
}
