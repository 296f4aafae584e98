/*
 * Has the X server report how far other windows cover ours, and reduces each report to covered or
 * not.
 */
#include "app/sdl/window_cover.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

void WatchWindowCover(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version before it fills info, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window handle = info.info.x11.window;
    // SDL's own selection stays: the new mask adds to it.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0)
        return;
    XSelectInput(display, handle, attributes.your_event_mask | VisibilityChangeMask);
    // SDL does not queue these raw X events unless they are enabled.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// On false, covered keeps its old value.
bool TakeWindowCover(const SDL_SysWMmsg& message, bool& covered) {
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != VisibilityNotify)
        return false;
    // A partly covered window gives false.
    covered = event.xvisibility.state == VisibilityFullyObscured;
    return true;
}
