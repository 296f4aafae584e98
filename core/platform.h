// The one seam through which the portable code reaches the operating system.
// Win32 fills it in platform_win32.cpp, POSIX in platform_posix.cpp and the
// browser in platform_web.cpp; tests may swap single entries to inject a
// failure or capture a message box, and put the table back with
// RestorePlatform().
#pragma once

#include <cstddef>
#include <cstdint>

// Message-box types, with the values of the Win32 headers so that the Win32
// implementation passes them through unchanged.
constexpr unsigned MessageOk = 0x00000000u;        // MB_OK
constexpr unsigned MessageIconError = 0x00000010u; // MB_ICONERROR
constexpr unsigned MessageTaskModal = 0x00002000u; // MB_TASKMODAL

// An open file; null means "could not be opened".
using PlatformFile = void*;

struct PlatformApi {
    // Opens an existing file for reading, others may read it too.
    PlatformFile (*openFile)(const char* name);
    // Reads up to count bytes from the current position; returns how many arrived.
    uint32_t (*readFile)(PlatformFile file, void* buffer, uint32_t count);
    void (*closeFile)(PlatformFile file);
    // A modal box with no owner window; returns when the user has closed it.
    void (*showMessage)(const char* text, const char* caption, unsigned type);
    // The fatal report's box (task-modal, through MessageBoxExA on Win32).
    void (*showFatalMessage)(const char* text, const char* caption, unsigned type);
    // Fixed, uninitialised memory; null when the request cannot be met.
    void* (*allocate)(size_t size);
    void (*release)(void* block);
    // Ends the process at once with this exit code. Callers go through
    // EndProcess, which guarantees that it does not return.
    void (*exitProcess)(int code);
};

// The live table. Portable code calls platform.openFile(...) and so on.
extern PlatformApi platform;

// The table as the platform layer filled it, for tests to restore.
const PlatformApi& DefaultPlatform();
inline void RestorePlatform() {
    platform = DefaultPlatform();
}

// platform.exitProcess, and should a replacement return, the real exit.
[[noreturn]] inline void EndProcess(int code) {
    platform.exitProcess(code);
    DefaultPlatform().exitProcess(code);
    __builtin_unreachable();
}
