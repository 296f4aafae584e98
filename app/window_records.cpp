/*
 * Fills the three Win32 structures that describe the window class, the fullscreen display mode and
 * the pixel format. Each function returns its record by value and keeps no state. Only
 * RenderWindowClass calls the system, for the arrow cursor, and it ties the class to
 * RenderWindowProc.
 */
#include "app/window_records.h"

#include "app/win32_api.h"
#include "app/window_proc.h"

#include <cstring>

WNDCLASSA RenderWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = WindowClassStyle;
    windowClass.lpfnWndProc = RenderWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = win32.LoadCursorA(nullptr, IDC_ARROW);
    // Without a background brush the system does not erase the client area, so no flat colour
    // flashes up between GL frames.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = WindowClassName;
    return windowClass;
}

DEVMODEA FullscreenDisplayMode(int32_t width, int32_t height, int32_t colourBits) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    // The system reads dmSize to tell which layout it was given; the memset leaves dmDriverExtra
    // 0, so no driver data is expected behind the record.
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(colourBits);
    // No refresh rate: whatever the display offers at that size.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

PIXELFORMATDESCRIPTOR RenderPixelFormat(int32_t colourBits) {
    // Not zeroed first, unlike the other two records, so every field has to be assigned below; one
    // left out would hold garbage.
    PIXELFORMATDESCRIPTOR format;
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(colourBits);
    format.cRedBits = 0;
    format.cRedShift = 0;
    format.cGreenBits = 0;
    format.cGreenShift = 0;
    format.cBlueBits = 0;
    format.cBlueShift = 0;
    // No alpha channel and no accumulation buffer asked for.
    format.cAlphaBits = 0;
    format.cAlphaShift = 0;
    format.cAccumBits = 0;
    format.cAccumRedBits = 0;
    format.cAccumGreenBits = 0;
    format.cAccumBlueBits = 0;
    format.cAccumAlphaBits = 0;
    format.cDepthBits = 16;
    // One bit is all the silhouette mask needs.
    format.cStencilBits = 1;
    format.cAuxBuffers = 0;
    format.iLayerType = PFD_MAIN_PLANE;
    format.bReserved = 0;
    format.dwLayerMask = 0;
    format.dwVisibleMask = 0;
    format.dwDamageMask = 0;
    return format;
}
