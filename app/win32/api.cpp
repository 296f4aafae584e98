#include "app/win32/api.h"

namespace {

// Each entry by its name, so that two of one type cannot change places.
Win32Api RealWin32() {
    Win32Api api{};
    api.GetModuleHandleA = ::GetModuleHandleA;
    api.GetTickCount = ::GetTickCount;
    api.LoadCursorA = ::LoadCursorA;
    api.ShowCursor = ::ShowCursor;
    api.RegisterClassA = ::RegisterClassA;
    api.UnregisterClassA = ::UnregisterClassA;
    api.ChangeDisplaySettingsA = ::ChangeDisplaySettingsA;
    api.CreateWindowExA = ::CreateWindowExA;
    api.DestroyWindow = ::DestroyWindow;
    api.ShowWindow = ::ShowWindow;
    api.SetForegroundWindow = ::SetForegroundWindow;
    api.SetFocus = ::SetFocus;
    api.SetTimer = ::SetTimer;
    api.SetWindowTextA = ::SetWindowTextA;
    api.MessageBoxA = ::MessageBoxA;
    api.PeekMessageA = ::PeekMessageA;
    api.TranslateMessage = ::TranslateMessage;
    api.DispatchMessageA = ::DispatchMessageA;
    api.PostQuitMessage = ::PostQuitMessage;
    api.DefWindowProcA = ::DefWindowProcA;
    api.GetDC = ::GetDC;
    api.ReleaseDC = ::ReleaseDC;
    api.ChoosePixelFormat = ::ChoosePixelFormat;
    api.SetPixelFormat = ::SetPixelFormat;
    api.SwapBuffers = ::SwapBuffers;
    api.wglCreateContext = ::wglCreateContext;
    api.wglMakeCurrent = ::wglMakeCurrent;
    api.wglDeleteContext = ::wglDeleteContext;
    return api;
}

const Win32Api realWin32 = RealWin32();

} // namespace

// Defined after realWin32 in this file, so made from it after it is filled.
Win32Api win32 = realWin32;

const Win32Api& DefaultWin32() {
    return realWin32;
}
