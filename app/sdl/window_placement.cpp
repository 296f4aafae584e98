/*
 * Reads the window's size hints from the X server and writes them back without the two position
 * flags.
 */
#include "app/sdl/window_placement.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void LeavePlacementToWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window handle = info.info.x11.window;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    long supplied = 0;
    // Setting replaces the whole property, so the other hints survive only by being read first.
    if (XGetWMNormalHints(display, handle, hints, &supplied) != 0) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(display, handle, hints);
    }
    XFree(hints);
}
