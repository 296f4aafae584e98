// The native shell's own state, in one place: what the command line asked
// for, the picture chosen from it, and what the shell makes and releases
// (the window, its GL context, the one-second tick) and what it knows of the
// window (at rest or not). The program-wide state
// every shell shares stays in core/state.h; each file's private bookkeeping
// stays in that file. A new option is a field of CommandLine (its parser),
// read here by the code that acts on it.
#pragma once

#include "app/sdl/command_line.h"

#include <SDL.h>

#include <cstdint>

// Why the window shows nothing now: minimised, unmapped (another desktop,
// say), or covered whole by other windows. While any of them holds, the loop
// draws nothing and waits for events (WindowAtRest, internal.h).
struct WindowRest {
    bool minimised;
    bool hidden;
    bool covered;
};

struct SdlShell {
    // The command line as read, before any window opens.
    CommandLine options{};
    // The picture the scene is set up with: options.picture itself, or the
    // installed one; empty when none can be named.
    const char* picturePath = "";
    // The window and its GL context; null until OpenRenderWindow makes them.
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    // The one-second tick, 0 while none runs.
    SDL_TimerID tickTimer = 0;
    // The tick's registered event type, 0 until StartTickTimer has run once.
    uint32_t tickEventType = 0;
    // Set by the timer thread when it posts a tick, cleared by the loop.
    SDL_atomic_t tickWaiting{};
    // Why the window is at rest, if it is.
    WindowRest rest{};
};

extern SdlShell sdlShell;
