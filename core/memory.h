// The program's allocator: fixed, uninitialised blocks. A request that cannot
// be met does not return; it ends the program through the fatal report (203).
#pragma once

#include <cstddef>

void* AllocateMemory(size_t size);
// Accepts null, as a block of 0 bytes is null.
void ReleaseMemory(void* block);
