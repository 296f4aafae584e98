#include "core/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

PlatformFile OpenFilePosix(const char* name) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? nullptr : ToHandle(fd);
}

uint32_t ReadFilePosix(PlatformFile file, void* buffer, uint32_t count) {
    // Like ReadFile on a disk file: keep reading until the count is met or the
    // file ends, so that a short answer always means the end of the file.
    uint32_t total = 0;
    while (total < count) {
        ssize_t got = read(ToDescriptor(file), static_cast<char*>(buffer) + total, count - total);
        if (got <= 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

void CloseFilePosix(PlatformFile file) {
    close(ToDescriptor(file));
}

// Only write(2): the fatal report may come from a signal handler.
void WriteAll(const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void ShowMessagePosix(const char* text, const char* caption, unsigned) {
    WriteAll(caption);
    WriteAll(": ");
    WriteAll(text);
    WriteAll("\n");
}

void* AllocatePosix(size_t size) {
    return std::malloc(size);
}

void ReleasePosix(void* block) {
    std::free(block);
}

void ExitProcessPosix(int code) {
    _exit(code);
}

// Each entry by its name, so that two of one type cannot change places.
constexpr PlatformApi PosixPlatform() {
    PlatformApi api{};
    api.openFile = OpenFilePosix;
    api.readFile = ReadFilePosix;
    api.closeFile = CloseFilePosix;
    api.showMessage = ShowMessagePosix;
    api.showFatalMessage = ShowMessagePosix;
    api.allocate = AllocatePosix;
    api.release = ReleasePosix;
    api.exitProcess = ExitProcessPosix;
    return api;
}

constexpr PlatformApi posixPlatform = PosixPlatform();

} // namespace

PlatformApi platform = posixPlatform;

const PlatformApi& DefaultPlatform() {
    return posixPlatform;
}
