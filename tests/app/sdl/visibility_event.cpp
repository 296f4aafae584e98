#include "tests/app/sdl/visibility_event.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

SDL_Event Visibility(Covered covered) {
    // One message for each state, so that events of each kind can stand in
    // one table.
    static SDL_SysWMmsg messages[3];
    SDL_SysWMmsg& message = messages[static_cast<int>(covered)];
    message = {};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event.type = VisibilityNotify;
    message.msg.x11.event.xvisibility.state = covered == Covered::Whole ? VisibilityFullyObscured
                                              : covered == Covered::Part
                                                  ? VisibilityPartiallyObscured
                                                  : VisibilityUnobscured;
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    return event;
}
