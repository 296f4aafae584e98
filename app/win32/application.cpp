// Start-up and the message and frame loop of the Win32 shell.
#include "app/common/frame_clock.h"
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/win32/api.h"
#include "app/win32/internal.h"
#include "core/fault.h"
#include "core/state.h"
#include "render/scene.h"

// The shared key code is the one Windows sends for Escape.
static_assert(EscapeKey == VK_ESCAPE);

bool windowOpenFailed = false;

int StartProgram(HINSTANCE instance) {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    appInstance = instance;
    frameCount = 0;
    windowOpenFailed = false;
    RunApplication();
    // A start that failed is not reported as a success.
    return windowOpenFailed ? 1 : 0;
}

void HandleFrameKeys() {}

int32_t RunApplication() {
    bool quit = false;
    if (!OpenRenderWindow(WindowWidth, WindowHeight, false, ColourBits)) {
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
            if (TakeEscapeRequest())
                quit = true;
            else
                HandleFrameKeys();
        }
    }
    CloseRenderWindow(false);
    return static_cast<int32_t>(message.wParam);
}
