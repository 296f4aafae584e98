// A picture turned upright as its EXIF orientation says (the TIFF tag 274,
// which cameras and phones write instead of turning the pixels): values 1
// to 8, each the side of the picture that the stored first row and first
// column belong on.
#pragma once

#include <cstdint>

// Whether the value turns the picture a quarter, so that width and height
// change places (5 to 8).
bool OrientationSwapsSides(int32_t orientation);

// A new block (the program's allocator) of the picture shown upright, its
// width and height in uprightWidth and uprightHeight; the block is the
// reader's kind (texture/picture_scale.h). Null, with nothing allocated,
// for orientation 1 or a value outside 1 to 8: the picture stays as stored.
uint8_t* OrientBlock(const uint8_t* block, int32_t width, int32_t height, int32_t orientation,
                     int32_t& uprightWidth, int32_t& uprightHeight);
