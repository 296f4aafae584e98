// The records the render window is made from, filled as the system wants them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

constexpr const char* WindowClassName = "OpenGL";
constexpr const char* WindowTitle = "Quorrelin by Orbelund";

// Redrawn whole on a change of width or height, with a private DC.
constexpr UINT WindowClassStyle = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
constexpr DWORD WindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD WindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD FullscreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD FullscreenExStyle = WS_EX_APPWINDOW;

WNDCLASSA RenderWindowClass(HINSTANCE instance);
DEVMODEA FullscreenDisplayMode(int32_t width, int32_t height, int32_t colourBits);
PIXELFORMATDESCRIPTOR RenderPixelFormat(int32_t colourBits);
