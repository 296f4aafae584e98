/*
 * Fills the platform table with thin wrappers over Win32 calls, turning their failures into the
 * null or 0 the seam expects. The constant table is built at compile time. Calls go through
 * platform, a changeable copy of it, while DefaultPlatform returns the constant.
 */
#include "core/platform.h"

#include <windows.h>

namespace {

PlatformFile OpenFileWin32(const char* name) {
    HANDLE file =
        CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileA signals failure with INVALID_HANDLE_VALUE, which is not null, so a plain null
    // test by the caller would miss it.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

uint32_t ReadFileWin32(PlatformFile file, void* buffer, uint32_t count) {
    DWORD bytesRead = 0;
    // A failed read counts as 0 bytes, so callers cannot tell it from the end of the file.
    if (!ReadFile(file, buffer, count, &bytesRead, nullptr))
        return 0;
    return bytesRead;
}

void CloseFileWin32(PlatformFile file) {
    CloseHandle(file);
}

void ShowMessageWin32(const char* text, const char* caption, unsigned type) {
    MessageBoxA(nullptr, text, caption, type);
}

void ShowFatalMessageWin32(const char* text, const char* caption, unsigned type) {
    MessageBoxExA(nullptr, text, caption, type, 0);
}

void* AllocateWin32(size_t size) {
    // With GMEM_FIXED the returned handle is the block's address itself, so no GlobalLock is
    // needed.
    return GlobalAlloc(GMEM_FIXED, size);
}

void ReleaseWin32(void* block) {
    GlobalFree(block);
}

void ExitProcessWin32(int code) {
    ExitProcess(static_cast<UINT>(code));
}

// Each entry by its name, so that two of one type cannot change places.
constexpr PlatformApi Win32Platform() {
    PlatformApi api{};
    api.openFile = OpenFileWin32;
    api.readFile = ReadFileWin32;
    api.closeFile = CloseFileWin32;
    api.showMessage = ShowMessageWin32;
    api.showFatalMessage = ShowFatalMessageWin32;
    api.allocate = AllocateWin32;
    api.release = ReleaseWin32;
    api.exitProcess = ExitProcessWin32;
    return api;
}

constexpr PlatformApi win32Platform = Win32Platform();

} // namespace

PlatformApi platform = win32Platform;

const PlatformApi& DefaultPlatform() {
    return win32Platform;
}
