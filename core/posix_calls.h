// The platform seam's files and memory on POSIX: the native side
// (platform_posix.cpp) fills its table with these, the browser's
// (platform_web.cpp) its memory, its files being the page's.
#pragma once

#include "core/platform.h"

#include <cstddef>
#include <cstdint>

PlatformFile OpenFilePosix(const char* name);
// Reads until the count is met or the descriptor ends: a short count means the end.
uint32_t ReadDescriptor(int fd, void* buffer, uint32_t count);
// Writes all count bytes, again after an interruption; false when the
// descriptor takes no more (errno says why). Only write(2): safe in a
// signal handler.
bool WriteDescriptor(int fd, const void* bytes, size_t count);
// Like ReadFile on a disk file: a short count always means the end of the file.
uint32_t ReadFilePosix(PlatformFile file, void* buffer, uint32_t count);
void CloseFilePosix(PlatformFile file);
void* AllocatePosix(size_t size);
void ReleasePosix(void* block);

// A table with these filled, each by its name; the boxes and the end are
// left for each side to fill.
constexpr PlatformApi PosixFilesAndMemory() {
    PlatformApi api{};
    api.openFile = OpenFilePosix;
    api.readFile = ReadFilePosix;
    api.closeFile = CloseFilePosix;
    api.allocate = AllocatePosix;
    api.release = ReleasePosix;
    return api;
}
