// The demo's window for the benchmark programs: the same class styles,
// window styles, outer size at the top-left corner, pixel format and GL
// context, but a window procedure that leaves every message to the default.
// Sets windowHandle, deviceContext and renderContext, its own handles.
#pragma once

#include <cstdint>

// Declared as <windows.h> declares the handle types, so that this header
// needs no system header.
struct HWND__;
struct HDC__;
struct HGLRC__;
extern HWND__* windowHandle;
extern HDC__* deviceContext;
extern HGLRC__* renderContext;

// False, with a line on stderr, when any step fails.
bool OpenBenchWindow(int32_t width, int32_t height);
void CloseBenchWindow();
// Prints "client <width> <height>", the client area that the window really
// got, for the report.
void PrintBenchClientSize();
