/*
 * Turns SDL events into changes of the key table, the scene's size and the title.
 * HandleWindowEvent deals with the tick first, then passes keys and window changes to their
 * helpers. A close request or Alt+F4 goes back into SDL's queue as a quit event, behind whatever
 * already waits there.
 */
#include "app/window_events_sdl.h"

#include "app/frame_title_sdl.h"
#include "app/tick_timer_sdl.h"
#include "app/virtual_key_sdl.h"
#include "app/window_state_sdl.h"
#include "core/state.h"
#include "render/scene.h"

namespace {

void HandleKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Keycode code = key.keysym.sym;
    // System keys return before the table is touched, just as the Windows procedure leaves
    // WM_SYSKEYDOWN to the default.
    if (IsSystemKey(code, key.keysym.mod)) {
        // Alt+F4 is the close box's other way on Windows, whatever the
        // window manager makes of it.
        if (down && code == SDLK_F4)
            PostQuitEvent();
        return;
    }
    int32_t virtualKey = VirtualKeyFromSdl(code);
    if (virtualKey != NoVirtualKey)
        keyDown[virtualKey] = down;
}

void ResizeToDrawable() {
    int width = 0, height = 0;
    // Measured in pixels, which on a high-DPI display can differ from the window size that the
    // event carries.
    SDL_GL_GetDrawableSize(renderWindow, &width, &height);
    ResizeScene(width, height);
}

void HandleWindowChange(const SDL_WindowEvent& change) {
    switch (change.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // Restoring need not change SDL's size, so it has its own case to undo the 0 by 0 set on
    // minimising.
    case SDL_WINDOWEVENT_RESTORED:
        ResizeToDrawable();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Windows reports a minimised window as 0 by 0; SDL keeps the old size.
        ResizeScene(0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostQuitEvent();
        break;
    default:
        break;
    }
}

} // namespace

void PostQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void HandleWindowEvent(const SDL_Event& event) {
    if (event.type == TickEventType() && TickEventType() != 0) {
        TickHandled();
        if (event.user.code == TickTimerId)
            WriteFrameRateTitle();
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        HandleKey(event.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(event.key, false);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowChange(event.window);
        break;
    default:
        break;
    }
}
