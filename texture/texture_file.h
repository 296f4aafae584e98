// A BMP file turned into a mipmapped 2D texture, left bound. Without an image
// it tells the user and ends the program with exit code 1.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

bool LoadTextureFile(CountedString fileName, uint32_t& texture);
