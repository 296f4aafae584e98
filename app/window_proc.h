// The render window's procedure: the key table, size changes, the close
// request and the one-second frame-rate title.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The timer that OpenRenderWindow starts; its ticks set the title.
constexpr UINT_PTR FrameRateTimer = 1;

LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
