// Program-wide state, all zero or false when the program starts. One thread
// touches it, so there is no locking.
#pragma once

#include <cstdint>

// Win32 handle types, declared the way <windows.h> declares them so that this
// header needs no system header and still names the real types on Windows.
struct HINSTANCE__;
struct HWND__;
struct HDC__;
struct HGLRC__;

extern HINSTANCE__* appInstance;
extern HWND__* windowHandle;
extern HDC__* deviceContext;
extern HGLRC__* renderContext;

// One byte per virtual-key code, 0 or 1.
extern bool keyDown[256];
// Frames drawn since the last one-second tick.
extern int32_t frameCount;
// Smoothed milliseconds since the frame loop began; drives the rotation.
extern int32_t elapsedTime;
// GL names made once in InitScene and kept for the life of the context.
extern uint32_t shapeList;
extern uint32_t backgroundTexture;
