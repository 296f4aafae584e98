// The platform seam in the browser. Files come from Emscripten's in-memory
// file system, where the page puts the fetched background.bmp and every
// dropped picture; boxes are the page's own dialogs, which cannot hold the
// program up, so a message returns at once and stays on the page.
#include "core/platform.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

// The page's side (platform_web.js).
extern "C" {
// Shows a dialog on the page with this caption and text; returns at once.
void quorrelin_page_message(const char* text, const char* caption, unsigned type);
// Tells the page that the program has ended with this code.
void quorrelin_page_stopped(int32_t code);
}

namespace {

// Descriptors travel one above their value so that 0 is not "no file".
PlatformFile ToHandle(int fd) {
    return reinterpret_cast<PlatformFile>(static_cast<intptr_t>(fd) + 1);
}
int ToDescriptor(PlatformFile file) {
    return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
}

PlatformFile OpenFileWeb(const char* name) {
    int fd = open(name, O_RDONLY);
    return fd < 0 ? nullptr : ToHandle(fd);
}

// A short count means the end of the file, as ReadFile gives on a disk file.
uint32_t ReadFileWeb(PlatformFile file, void* buffer, uint32_t count) {
    uint32_t total = 0;
    while (total < count) {
        ssize_t got = read(ToDescriptor(file), static_cast<char*>(buffer) + total, count - total);
        if (got <= 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

void CloseFileWeb(PlatformFile file) {
    close(ToDescriptor(file));
}

void ShowMessageWeb(const char* text, const char* caption, unsigned type) {
    quorrelin_page_message(text, caption, type);
}

void* AllocateWeb(size_t size) {
    return std::malloc(size);
}

void ReleaseWeb(void* block) {
    std::free(block);
}

// The page keeps showing what was said; the module ends and runs no more.
void ExitProcessWeb(int code) {
    quorrelin_page_stopped(code);
    emscripten_force_exit(code);
}

// Each entry by its name, so that two of one type cannot change places.
constexpr PlatformApi WebPlatform() {
    PlatformApi api{};
    api.openFile = OpenFileWeb;
    api.readFile = ReadFileWeb;
    api.closeFile = CloseFileWeb;
    api.showMessage = ShowMessageWeb;
    api.showFatalMessage = ShowMessageWeb;
    api.allocate = AllocateWeb;
    api.release = ReleaseWeb;
    api.exitProcess = ExitProcessWeb;
    return api;
}

constexpr PlatformApi webPlatform = WebPlatform();

} // namespace

PlatformApi platform = webPlatform;

const PlatformApi& DefaultPlatform() {
    return webPlatform;
}
