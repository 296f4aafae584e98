// A picture given through a pipe or a socket (`quorrelin -`, `<(...)`):
// read once, as it comes, into a memory file of the program's own, which the
// load then reads as any regular file (its decoders seek). The memory is
// bounded: a pipe that gives more than MaxPipeBytes is refused, so that the
// caps on a picture's size still hold.
#pragma once

#include "texture/bmp_layout.h"

#include <cstdint>

// As many bytes as the cap on a picture's pixels (MaxBitmapBlock): room for
// any compressed picture within the cap, and no more memory than the
// pixels of the largest one.
constexpr uint64_t MaxPipeBytes = MaxBitmapBlock;

// A new descriptor of a memory file holding all that file gave until its
// end, positioned at its start; or -1 with the reason in one line. file is
// closed either way. Reads wait for the writer, as `cat` does; a pipe with
// no writer gives an empty file.
int BufferPipe(int file, uint64_t limit, char (&reason)[256]);
