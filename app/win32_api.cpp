/*
 * Keeps two tables of Win32 entry points: a constant one with the system's own functions, and a
 * writable copy through which the shell makes its calls.
 */
#include "app/win32_api.h"

namespace {

// Filled by position, so the entries must stand in the order of the struct's members.
const Win32Api realWin32 = {
    ::GetModuleHandleA,
    ::GetTickCount,
    ::LoadCursorA,
    ::ShowCursor,
    ::RegisterClassA,
    ::UnregisterClassA,
    ::ChangeDisplaySettingsA,
    ::CreateWindowExA,
    ::DestroyWindow,
    ::ShowWindow,
    ::SetForegroundWindow,
    ::SetFocus,
    ::SetTimer,
    ::SetWindowTextA,
    ::MessageBoxA,
    ::PeekMessageA,
    ::TranslateMessage,
    ::DispatchMessageA,
    ::PostQuitMessage,
    ::DefWindowProcA,
    ::GetDC,
    ::ReleaseDC,
    ::ChoosePixelFormat,
    ::SetPixelFormat,
    ::SwapBuffers,
    ::wglCreateContext,
    ::wglMakeCurrent,
    ::wglDeleteContext,
};

} // namespace

Win32Api win32 = realWin32;

const Win32Api& DefaultWin32() {
    return realWin32;
}
