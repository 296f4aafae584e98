// SDL on its dummy video driver with a plain (non-GL) window standing for the
// render window, and helpers that make the events SDL would deliver.
#pragma once

#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "core/state.h"
#include "tests/app/sdl/fake_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

// The shell keeps its state in globals that outlast a test, so SetUp clears the key table, the
// counters, the rest state and the fake scene for each one.
class SdlShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
        sdlShell.window =
            SDL_CreateWindow("Quorrelin by Orbelund", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdlShell.window, nullptr) << SDL_GetError();
        // Registers the tick's event type; the tests post ticks themselves.
        StartTickTimer();
        // Stopped at once, so that no timed tick mixes with those a test makes by hand.
        StopTickTimer();
        std::memset(keyDown, 0, sizeof keyDown);
        escapePressed = false;
        frameCount = 0;
        elapsedTime = 0;
        sdlShell.rest = {};
        ResetFakeScene();
        // Done last: whatever SDL queued while it started and made the window must not be taken
        // for a test's own event.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The window goes before SDL_Quit shuts down the video system it belongs to.
        SDL_DestroyWindow(sdlShell.window);
        sdlShell.window = nullptr;
        SDL_Quit();
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE,
                         Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event WindowChange(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        return event;
    }
    static void Post(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Only peeks, so a quit event stays queued and answers true again until the test flushes it.
    static bool QuitWaiting() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }
};
