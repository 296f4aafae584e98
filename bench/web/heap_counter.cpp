// The page's module with every heap allocation counted. Emscripten's
// allocator gives way to a malloc of the program's own (its definitions are
// weak) and keeps the real one under emscripten_builtin_*: these count each
// request and hand it on, so that the C library's, the C++ library's
// (operator new) and the JavaScript side's requests are all seen. Only for
// the benchmark's module; the page's own module has none of this.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emscripten/emscripten.h>

// The allocator's own entries (dlmalloc.c).
extern "C" {
void* emscripten_builtin_malloc(size_t size);
void emscripten_builtin_free(void* block);
void* emscripten_builtin_memalign(size_t alignment, size_t size);
size_t malloc_usable_size(void* block);
}

namespace {
uint32_t allocations = 0;
}

extern "C" {

void* malloc(size_t size) {
    ++allocations;
    return emscripten_builtin_malloc(size);
}

void free(void* block) {
    emscripten_builtin_free(block);
}

void* calloc(size_t count, size_t size) {
    ++allocations;
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    void* block = emscripten_builtin_malloc(count * size);
    if (block != nullptr)
        std::memset(block, 0, count * size);
    return block;
}

void* realloc(void* block, size_t size) {
    ++allocations;
    if (block == nullptr)
        return emscripten_builtin_malloc(size);
    if (size == 0) {
        emscripten_builtin_free(block);
        return nullptr;
    }
    void* moved = emscripten_builtin_malloc(size);
    if (moved == nullptr)
        return nullptr;
    const size_t kept = malloc_usable_size(block);
    std::memcpy(moved, block, kept < size ? kept : size);
    emscripten_builtin_free(block);
    return moved;
}

void* memalign(size_t alignment, size_t size) {
    ++allocations;
    return emscripten_builtin_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *block = memalign(alignment, size);
    return *block == nullptr && size != 0 ? ENOMEM : 0;
}

// Heap allocations since the module started, for the benchmark to read
// before and after a run of frames.
EMSCRIPTEN_KEEPALIVE uint32_t QuorrelinHeapAllocations() {
    return allocations;
}
}
