#include "app/window_proc.h"

#include "app/frame_title.h"
#include "app/win32_api.h"
#include "core/counted_string.h"
#include "core/state.h"
#include "render/scene.h"

#include <cstdint>

namespace {

// The title's own buffer; textBuffer belongs to the texture loader.
char titleBuffer[256];

// Keys past the table, which no keyboard sends, change nothing.
void SetKey(WPARAM key, bool down) {
    if (key < sizeof keyDown)
        keyDown[key] = down;
}

void ShowFrameRate() {
    CopyToBuffer(FrameRateTitle(frameCount), titleBuffer);
    win32.SetWindowTextA(windowHandle, titleBuffer);
    frameCount = 0;
}

} // namespace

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
