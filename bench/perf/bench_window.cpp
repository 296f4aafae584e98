/*
 * Opens a plain GL window for the benchmarks with direct Win32 calls and takes it down again. The
 * three global handles carry the state: OpenBenchWindow fills them in the order window, device
 * context, render context, and CloseBenchWindow releases those that are set, in reverse. Fail
 * relies on those null checks to clean up a half-finished opening.
 */
#include "bench/perf/bench_window.h"

#include "core/state.h"
#include "gl/gl.h"

#include <cstdio>

HWND windowHandle;
HDC deviceContext;
HGLRC renderContext;

namespace {

const char* const BenchClassName = "OpenGL";

bool Fail(const char* what) {
    std::fprintf(stderr, "bench window: %s failed\n", what);
    CloseBenchWindow();
    return false;
}

} // namespace

bool OpenBenchWindow(int32_t width, int32_t height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    // CS_OWNDC gives the window a device context of its own, so the one fetched below can be kept
    // until the close.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = BenchClassName;
    ShowCursor(FALSE);
    // No class or handle exists yet, so this failure returns without going through Fail.
    if (RegisterClassA(&windowClass) == 0) {
        std::fprintf(stderr, "bench window: RegisterClassA failed\n");
        return false;
    }
    windowHandle =
        CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, BenchClassName, "Quorrelin bench",
                        WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width,
                        height, nullptr, nullptr, instance, nullptr);
    if (windowHandle == nullptr)
        return Fail("CreateWindowExA");
    deviceContext = GetDC(windowHandle);
    if (deviceContext == nullptr)
        return Fail("GetDC");
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 16;
    format.cStencilBits = 1;
    format.iLayerType = PFD_MAIN_PLANE;
    int number = ChoosePixelFormat(deviceContext, &format);
    if (number == 0)
        return Fail("ChoosePixelFormat");
    // This must come before wglCreateContext, which needs a device context whose pixel format is
    // already set.
    if (!SetPixelFormat(deviceContext, number, &format))
        return Fail("SetPixelFormat");
    renderContext = wglCreateContext(deviceContext);
    if (renderContext == nullptr)
        return Fail("wglCreateContext");
    if (!wglMakeCurrent(deviceContext, renderContext))
        return Fail("wglMakeCurrent");
    ShowWindow(windowHandle, SW_SHOW);
    SetForegroundWindow(windowHandle);
    SetFocus(windowHandle);
    return true;
}

void CloseBenchWindow() {
    // The context is detached from the thread before it is deleted, and the device context goes
    // back while its window still exists.
    wglMakeCurrent(deviceContext, nullptr);
    if (renderContext != nullptr)
        wglDeleteContext(renderContext);
    if (deviceContext != nullptr)
        ReleaseDC(windowHandle, deviceContext);
    if (windowHandle != nullptr)
        DestroyWindow(windowHandle);
    UnregisterClassA(BenchClassName, GetModuleHandleA(nullptr));
    // Nulled so that a later close does not release the same handles twice.
    renderContext = nullptr;
    deviceContext = nullptr;
    windowHandle = nullptr;
}

void PrintBenchClientSize() {
    RECT client = {};
    GetClientRect(windowHandle, &client);
    std::printf("client %d %d\n", static_cast<int>(client.right - client.left),
                static_cast<int>(client.bottom - client.top));
    // Output to a pipe or file is buffered; the flush lets a reader see the size before the run
    // ends.
    std::fflush(stdout);
}
