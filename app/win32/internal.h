// What the Win32 shell's files share: the platform handles, which no portable
// code reads, the window procedure, and the start-up that WinMain calls.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// All null until start-up and OpenRenderWindow set them; a handle goes back
// to null only when its release failed.
extern HINSTANCE appInstance;
extern HWND windowHandle;
extern HDC deviceContext;
extern HGLRC renderContext;

// The fault handler, the floating-point control word, the program's
// instance, then RunApplication. 0 after a normal end, 1 when the window
// could not be opened.
int StartProgram(HINSTANCE instance);

// The timer that OpenRenderWindow starts; its ticks set the title.
constexpr UINT_PTR FrameRateTimer = 1;

// The render window's procedure: the key table, size changes, the close
// request and the one-second frame-rate title.
LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
