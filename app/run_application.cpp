#include "app/run_application.h"

#include "app/frame_clock.h"
#include "app/render_window.h"
#include "app/win32_api.h"
#include "core/state.h"
#include "render/scene.h"

namespace {

constexpr int EscapeKey = VK_ESCAPE;

} // namespace

bool windowOpenFailed = false;

void HandleFrameKeys() {}

int32_t RunApplication() {
    bool quit = false;
    if (!OpenRenderWindow(800, 600, false, 32)) {
        windowOpenFailed = true;
        return 0;
    }
    // Taken only now, so building the shape and loading the picture do not
    // count as animation time.
    const uint32_t startTick = win32.GetTickCount();
    MSG message{};
    while (!quit) {
        // Waiting messages first, one per pass; a frame only when none waits.
        if (win32.PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
            } else {
                win32.TranslateMessage(&message);
                win32.DispatchMessageA(&message);
            }
        } else {
            ++frameCount;
            AdvanceFrameClock(startTick, win32.GetTickCount());
            DrawScene();
            win32.SwapBuffers(deviceContext);
            if (keyDown[EscapeKey])
                quit = true;
            else
                HandleFrameKeys();
        }
    }
    CloseRenderWindow(false);
    return static_cast<int32_t>(message.wParam);
}
