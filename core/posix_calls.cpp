/*
 * Backs the platform seam's file and memory entries with POSIX calls: handles turn into
 * descriptors at the edge, and the read and write loops work on bare descriptors.
 */
#include "core/posix_calls.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// File handles travel through the seam as pointers; a descriptor is stored
// one above its value so that descriptor 0 is not mistaken for "no file".
PlatformFile ToHandle(int fd) {
    return reinterpret_cast<PlatformFile>(static_cast<intptr_t>(fd) + 1);
}
int ToDescriptor(PlatformFile file) {
    return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
}

} // namespace

PlatformFile OpenFilePosix(const char* name) {
    // O_CLOEXEC keeps the descriptor from passing to a program started by exec.
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? nullptr : ToHandle(fd);
}

uint32_t ReadDescriptor(int fd, void* buffer, uint32_t count) {
    uint32_t total = 0;
    while (total < count) {
        // One read may bring less than asked: with 40 wanted and 14 got, the next asks for 26 at
        // offset 14.
        ssize_t got = read(fd, static_cast<char*>(buffer) + total, count - total);
        if (got <= 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

bool WriteDescriptor(int fd, const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, at, count);
        // Nothing was written, so at and count stay as they are for the retry.
        if (written < 0 && errno == EINTR)
            continue;
        // Zero must end the loop too, as count would never shrink.
        if (written <= 0)
            return false;
        at += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

uint32_t ReadFilePosix(PlatformFile file, void* buffer, uint32_t count) {
    return ReadDescriptor(ToDescriptor(file), buffer, count);
}

void CloseFilePosix(PlatformFile file) {
    close(ToDescriptor(file));
}

void* AllocatePosix(size_t size) {
    // For size 0 malloc may return null, so null alone does not prove that memory ran out.
    return std::malloc(size);
}

void ReleasePosix(void* block) {
    std::free(block);
}
