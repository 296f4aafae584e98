// The render window of the Win32 shell: the records it is made from, the
// window with its device context, pixel format and GL context, and its
// window procedure.
#include "app/common/frame_title.h"
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/win32/api.h"
#include "app/win32/internal.h"
#include "core/counted_string.h"
#include "core/state.h"
#include "render/scene.h"

#include <cstdint>
#include <cstring>

HINSTANCE appInstance;
HWND windowHandle;
HDC deviceContext;
HGLRC renderContext;

namespace {

constexpr const char* WindowClassName = "OpenGL";

// Redrawn whole on a change of width or height, with a private DC.
constexpr UINT WindowClassStyle = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
constexpr DWORD WindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD WindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD FullscreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD FullscreenExStyle = WS_EX_APPWINDOW;

// The records, filled as the system wants them.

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
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = WindowClassName;
    return windowClass;
}

DEVMODEA FullscreenDisplayMode(int32_t width, int32_t height, int32_t colourBits) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(colourBits);
    // No refresh rate: whatever the display offers at that size.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

PIXELFORMATDESCRIPTOR RenderPixelFormat(int32_t colourBits) {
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

// Every box of the shell: no owner, caption "Error", the stop icon.
void ShowWindowError(const char* text) {
    win32.MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

// From the window on, a failure releases what was made before it tells.
bool FailOpening(bool fullscreen, const char* text) {
    CloseRenderWindow(fullscreen);
    ShowWindowError(text);
    return false;
}

// The title's own buffer, for the window procedure; textBuffer belongs to
// the texture loader.
char titleBuffer[256];

// Keys past the table, which no keyboard sends, change nothing.
void SetKey(WPARAM key, bool down) {
    if (key < sizeof keyDown)
        SetKeyDown(static_cast<int32_t>(key), down);
}

void ShowFrameRate() {
    CopyToBuffer(FrameRateTitle(frameCount), titleBuffer);
    win32.SetWindowTextA(windowHandle, titleBuffer);
    frameCount = 0;
}

} // namespace

bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits) {
    const HINSTANCE instance = win32.GetModuleHandleA(nullptr);
    const WNDCLASSA windowClass = RenderWindowClass(instance);
    // Hidden over the window in both modes.
    win32.ShowCursor(FALSE);
    if (win32.RegisterClassA(&windowClass) == 0) {
        ShowWindowError("Failed to register the window class!");
        return false;
    }

    if (fullscreen) {
        DEVMODEA mode = FullscreenDisplayMode(width, height, colourBits);
        if (win32.ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_FAILED) {
            ShowWindowError("Unable to switch to fullscreen!");
            fullscreen = false;
        }
    }
    DWORD style = WindowedStyle;
    DWORD exStyle = WindowedExStyle;
    if (fullscreen) {
        style = FullscreenStyle;
        exStyle = FullscreenExStyle;
        win32.ShowCursor(FALSE);
    }

    // The size is the outer size, frame included, at the screen's corner.
    windowHandle = win32.CreateWindowExA(exStyle, WindowClassName, WindowTitle, style, 0, 0, width,
                                         height, nullptr, nullptr, instance, nullptr);
    if (windowHandle == nullptr)
        return FailOpening(fullscreen, "Unable to create window!");

    deviceContext = win32.GetDC(windowHandle);
    if (deviceContext == nullptr)
        return FailOpening(fullscreen, "Unable to get a device context!");

    const PIXELFORMATDESCRIPTOR format = RenderPixelFormat(colourBits);
    const int formatNumber = win32.ChoosePixelFormat(deviceContext, &format);
    if (formatNumber == 0)
        return FailOpening(fullscreen, "Unable to find a suitable pixel format");
    if (!win32.SetPixelFormat(deviceContext, formatNumber, &format))
        return FailOpening(fullscreen, "Unable to set the pixel format");

    renderContext = win32.wglCreateContext(deviceContext);
    if (renderContext == nullptr)
        return FailOpening(fullscreen, "Unable to create an OpenGL rendering context");
    if (!win32.wglMakeCurrent(deviceContext, renderContext))
        return FailOpening(fullscreen, "Unable to activate OpenGL rendering context");

    // Ticks arrive as WM_TIMER with id 1; the timer ends with the window.
    win32.SetTimer(windowHandle, FrameRateTimer, 1000, nullptr);
    win32.ShowWindow(windowHandle, SW_SHOW);
    win32.SetForegroundWindow(windowHandle);
    win32.SetFocus(windowHandle);
    // Size messages during creation came before the context was current;
    // this call sets viewport and projection with it current.
    ResizeScene(width, height);
    InitScene();
    return true;
}

void CloseRenderWindow(bool fullscreen) {
    if (fullscreen) {
        // Back to the mode stored in the system settings.
        win32.ChangeDisplaySettingsA(nullptr, 0);
        win32.ShowCursor(TRUE);
    }
    if (!win32.wglMakeCurrent(deviceContext, nullptr))
        ShowWindowError("Release of DC and RC failed!");
    if (!win32.wglDeleteContext(renderContext)) {
        ShowWindowError("Release of rendering context failed!");
        renderContext = nullptr;
    }
    if (deviceContext != nullptr && win32.ReleaseDC(windowHandle, deviceContext) == 0) {
        ShowWindowError("Release of device context failed!");
        deviceContext = nullptr;
    }
    if (windowHandle != nullptr && !win32.DestroyWindow(windowHandle)) {
        ShowWindowError("Unable to destroy window!");
        windowHandle = nullptr;
    }
    if (!win32.UnregisterClassA(WindowClassName, appInstance)) {
        ShowWindowError("Unable to unregister window class!");
        appInstance = nullptr;
    }
}

LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_SIZE: {
        // The new client size, each half unsigned 16 bits.
        const auto size = static_cast<uint32_t>(lParam);
        ResizeScene(static_cast<int32_t>(size & 0xFFFFu), static_cast<int32_t>(size >> 16));
        return 0;
    }
    case WM_CLOSE:
        // The loop ends on the quit message and then destroys the window.
        win32.PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        SetKey(wParam, true);
        return 0;
    case WM_KEYUP:
        SetKey(wParam, false);
        return 0;
    case WM_TIMER:
        if (wParam == FrameRateTimer)
            ShowFrameRate();
        return 0;
    default:
        return win32.DefWindowProcA(window, message, wParam, lParam);
    }
}
