/*
 * Sends requests to the platform table, answers 0 bytes with null without asking it, and reports a
 * failed request with the caller's return address.
 */
#include "core/memory.h"

#include "core/fatal_error.h"
#include "core/platform.h"

#include <cstdint>

void* AllocateMemory(size_t size) {
    if (size == 0)
        return nullptr;
    void* block = platform.allocate(size);
    if (block == nullptr)
        ReportFatalError(RunErrorOutOfMemory,
                         reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    return block;
}

void ReleaseMemory(void* block) {
    if (block != nullptr)
        platform.release(block);
}
