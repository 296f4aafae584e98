#include "core/platform.h"

#include "core/posix_calls.h"

#include <cstring>
#include <unistd.h>

namespace {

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

void ExitProcessPosix(int code) {
    _exit(code);
}

// Each entry by its name, so that two of one type cannot change places.
constexpr PlatformApi PosixPlatform() {
    PlatformApi api = PosixFilesAndMemory();
    api.showMessage = ShowMessagePosix;
    api.showFatalMessage = ShowMessagePosix;
    api.exitProcess = ExitProcessPosix;
    return api;
}

constexpr PlatformApi posixPlatform = PosixPlatform();

} // namespace

PlatformApi platform = posixPlatform;

const PlatformApi& DefaultPlatform() {
    return posixPlatform;
}
