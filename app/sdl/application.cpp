// The SDL shell's loop: open the window, run the event and frame loop until
// the user quits, close the window.
#include "app/common/frame_clock.h"
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "core/state.h"
#include "render/scene.h"

bool windowOpenFailed;

void HandleFrameKeys() {}

void RunFrameLoop() {
    // Without this SDL ends each poll round with a sentinel and reports an
    // empty queue once, so an event posted while handling another (the quit
    // after a close request) would wait behind a frame. In a Windows queue
    // it is the next message.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    bool quit = false;
    // Read only now, so that building the shape and loading the picture do
    // not count as animation time.
    uint32_t startTick = SDL_GetTicks();
    // Where a rest began, while the window is at rest.
    bool resting = false;
    uint32_t restTick = 0;
    SDL_Event event;
    while (!quit) {
        if (WindowAtRest() != resting) {
            resting = !resting;
            if (resting) {
                restTick = SDL_GetTicks();
                BeginRest();
            } else {
                // The clock goes on from where it stopped: the rest is
                // taken out of the time since the start.
                startTick += SDL_GetTicks() - restTick;
                EndRest();
            }
        }
        // At rest, SDL waits on the display's connection: no pass runs until
        // something arrives.
        if ((resting ? SDL_WaitEvent(&event) : SDL_PollEvent(&event)) != 0) {
            if (event.type == SDL_QUIT)
                quit = true;
            else
                HandleWindowEvent(event);
            // No frame comes to look at Escape while at rest.
            if (resting && WindowAtRest() && TakeEscapeRequest())
                quit = true;
            continue;
        }
        if (resting)
            continue;
        frameCount = frameCount + 1;
        AdvanceFrameClock(startTick, SDL_GetTicks());
        DrawScene();
        SDL_GL_SwapWindow(sdlShell.window);
        if (TakeEscapeRequest())
            quit = true;
        else
            HandleFrameKeys();
    }
}

// The quit code is always 0: SDL's quit event carries none.
int32_t RunApplication() {
    if (!OpenRenderWindow(WindowWidth, WindowHeight, false, ColourBits)) {
        windowOpenFailed = true;
        return 0;
    }
    RunFrameLoop();
    CloseRenderWindow(false);
    return 0;
}
