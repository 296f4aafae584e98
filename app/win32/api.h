// The Win32 calls of the shell, through a table of our own: filled with the
// real functions, while a test may swap single entries to make a call fail or
// to capture a message box, and put the table back with RestoreWin32().
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct Win32Api {
    // Kernel.
    decltype(&::GetModuleHandleA) GetModuleHandleA;
    decltype(&::GetTickCount) GetTickCount;
    // Window class, window, cursor and display mode.
    decltype(&::LoadCursorA) LoadCursorA;
    decltype(&::ShowCursor) ShowCursor;
    decltype(&::RegisterClassA) RegisterClassA;
    decltype(&::UnregisterClassA) UnregisterClassA;
    decltype(&::ChangeDisplaySettingsA) ChangeDisplaySettingsA;
    decltype(&::CreateWindowExA) CreateWindowExA;
    decltype(&::DestroyWindow) DestroyWindow;
    decltype(&::ShowWindow) ShowWindow;
    decltype(&::SetForegroundWindow) SetForegroundWindow;
    decltype(&::SetFocus) SetFocus;
    decltype(&::SetTimer) SetTimer;
    decltype(&::SetWindowTextA) SetWindowTextA;
    decltype(&::MessageBoxA) MessageBoxA;
    // Messages.
    decltype(&::PeekMessageA) PeekMessageA;
    decltype(&::TranslateMessage) TranslateMessage;
    decltype(&::DispatchMessageA) DispatchMessageA;
    decltype(&::PostQuitMessage) PostQuitMessage;
    decltype(&::DefWindowProcA) DefWindowProcA;
    // Device context, pixel format and presenting.
    decltype(&::GetDC) GetDC;
    decltype(&::ReleaseDC) ReleaseDC;
    decltype(&::ChoosePixelFormat) ChoosePixelFormat;
    decltype(&::SetPixelFormat) SetPixelFormat;
    decltype(&::SwapBuffers) SwapBuffers;
    // GL context.
    decltype(&::wglCreateContext) wglCreateContext;
    decltype(&::wglMakeCurrent) wglMakeCurrent;
    decltype(&::wglDeleteContext) wglDeleteContext;
};

// The live table. The shell calls win32.CreateWindowExA(...) and so on.
extern Win32Api win32;

// The table filled with the real functions.
const Win32Api& DefaultWin32();
inline void RestoreWin32() {
    win32 = DefaultWin32();
}
