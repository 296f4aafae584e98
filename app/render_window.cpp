#include "app/render_window.h"

#include "app/win32_api.h"
#include "app/window_records.h"
#include "core/state.h"
#include "render/scene.h"

namespace {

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
    win32.SetTimer(windowHandle, 1, 1000, nullptr);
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
