/*
 * Creates a desktop GL context on a real window. The constructor goes from window to device
 * context, pixel format and GL context, storing each handle as it is obtained, and leaves ok_
 * false if a step fails. The destructor undoes whatever was reached, in reverse order.
 */
#include "tests/support/gl_context.h"

#include <windows.h>
#include <GL/gl.h>

#include <cstdio>

namespace {

const char* const TestClassName = "QuorrelinTestGL";

void RegisterTestClass() {
    // A class name can be registered only once per process, while every test may make its own
    // window, so later calls return early.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA windowClass{};
    // Gives each window a device context of its own, which the GL context can stay tied to for the
    // window's life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = TestClassName;
    RegisterClassA(&windowClass);
    registered = true;
}

} // namespace

TestGlContext::TestGlContext(int width, int height, TestGlKind kind) {
    if (kind != TestGlKind::Desktop) {
        std::fprintf(stderr, "TestGlContext: only desktop GL on Windows\n");
        return;
    }
    RegisterTestClass();
    // Grows the rectangle by border and title bar so that the client area, where GL draws, is
    // width x height. Left and top become negative, hence the subtractions below.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExA(0, TestClassName, "test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    window_ = window;
    if (window == nullptr)
        return;
    HDC dc = GetDC(window);
    deviceContext_ = dc;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 16;
    format.cStencilBits = 1;
    int number = ChoosePixelFormat(dc, &format);
    // The pixel format must be set before wglCreateContext, which makes a context to match it.
    if (number == 0 || !SetPixelFormat(dc, number, &format))
        return;
    HGLRC rc = wglCreateContext(dc);
    renderContext_ = rc;
    ok_ = rc != nullptr && wglMakeCurrent(dc, rc);
    // Pixel ownership: a hidden window may have no pixels of its own to draw
    // into on some drivers, so the test window is shown.
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

TestGlContext::~TestGlContext() {
    // Leaves the thread without a current context, so another TestGlContext needs makeCurrent
    // before its next GL call.
    wglMakeCurrent(nullptr, nullptr);
    if (renderContext_ != nullptr)
        wglDeleteContext(static_cast<HGLRC>(renderContext_));
    // The device context is released while its window still exists, since ReleaseDC needs both.
    if (deviceContext_ != nullptr)
        ReleaseDC(static_cast<HWND>(window_), static_cast<HDC>(deviceContext_));
    if (window_ != nullptr)
        DestroyWindow(static_cast<HWND>(window_));
}

int TestGlContext::stencilBits() const {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

bool TestGlContext::makeCurrent() {
    // The null check makes a half-built object answer false; wglMakeCurrent with a null context
    // would instead release the current one.
    return renderContext_ != nullptr &&
           wglMakeCurrent(static_cast<HDC>(deviceContext_), static_cast<HGLRC>(renderContext_));
}
