/*
 * Hands made-up events straight to HandleWindowEvent and looks at what it leaves behind: the key
 * table, the window's title and flags, the rest state, the sizes told to the fake scene, and any
 * quit event in the queue. The events do not pass through SDL's queue on the way in, so each takes
 * effect before the next line runs. State builds up within a test, which makes the order of the
 * steps part of what is checked; the fixture resets it between tests.
 */
#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "tests/app/sdl/sdl_fixture.h"
#include "tests/app/sdl/visibility_event.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using WindowEvents = SdlShellTest;
using Size = std::pair<int32_t, int32_t>;

TEST_F(WindowEvents, KeyDownAndUpKeepTheTable) {
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(keyDown[27]);
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_a));
    // The table is indexed by Windows virtual-key codes, not by SDL's: SDLK_a is 0x61, but its
    // entry is 0x41. Escape is 27 in both.
    EXPECT_TRUE(keyDown[0x41]);
    HandleWindowEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(keyDown[27]);
    EXPECT_TRUE(keyDown[0x41]);
    // Auto-repeat sets the entry again and again.
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1));
    EXPECT_TRUE(keyDown[27]);
}

TEST_F(WindowEvents, SystemKeysNeverReachTheTable) {
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LALT));
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_F10));
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT));
    // The whole table is searched, so a system key filed under an unexpected code would show as
    // well.
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(keyDown[code]) << code;
    EXPECT_FALSE(QuitWaiting());
    // A key held while Alt goes down stays down: its release is a system key.
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    HandleWindowEvent(Key(SDL_KEYUP, SDLK_ESCAPE, KMOD_LALT));
    EXPECT_TRUE(keyDown[27]);
}

TEST_F(WindowEvents, AltF4AndTheCloseBoxPostTheQuitEventOnly) {
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT));
    EXPECT_TRUE(QuitWaiting());
    // QuitWaiting leaves the event in the queue. Without this flush the close box's check would
    // pass on the quit that Alt+F4 posted.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(QuitWaiting());
    // The window stays until the loop has ended; nothing is drawn or resized.
    EXPECT_NE(SDL_GetWindowFromID(SDL_GetWindowID(sdlShell.window)), nullptr);
    EXPECT_TRUE(fakeScene.resizes.empty());
    EXPECT_EQ(fakeScene.framesDrawn, 0);

    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // F4 without Alt is an ordinary key and must not quit.
    HandleWindowEvent(Key(SDL_KEYDOWN, SDLK_F4));
    EXPECT_FALSE(QuitWaiting());
}

bool Fullscreen() {
    // The desktop flag is two bits, 0x1001, and shares 0x1 with SDL_WINDOW_FULLSCREEN. Comparing
    // with the whole mask keeps a real change of display mode from counting as desktop fullscreen.
    return (SDL_GetWindowFlags(sdlShell.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// F11 and Alt+Enter: the desktop's size and back; held down, once; with
// Ctrl (AltGr) or as a release, nothing. F11 still reaches the key table.
TEST_F(WindowEvents, F11AndAltEnterToggleFullscreenOnTheDesktop) {
    struct Press {
        Uint32 type;
        SDL_Keycode key;
        Uint16 modifiers;
        Uint8 repeat;
        bool fullscreenAfter;
    };
    // The rows act on one window in turn, and the last field is the state after the press, not
    // whether it toggled. F11 turns fullscreen on, its repeat and release keep it, and the next
    // F11 turns it off. Alt+Return turns it on again, its repeat keeps it, and Alt with the
    // keypad's Enter turns it off. The remaining rows must leave it off.
    const Press presses[] = {
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 0, true},
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1, true},
        {SDL_KEYUP, SDLK_F11, KMOD_NONE, 0, true},
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 0, false},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 0, true},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1, true},
        {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, 0, false},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 0, false},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, 0, false},
        {SDL_KEYUP, SDLK_RETURN, KMOD_LALT, 0, false},
        {SDL_KEYDOWN, SDLK_F10, KMOD_NONE, 0, false},
        {SDL_KEYDOWN, SDLK_F12, KMOD_NONE, 0, false},
    };
    int step = 0;
    for (const Press& press : presses) {
        HandleWindowEvent(Key(press.type, press.key, press.modifiers, press.repeat));
        EXPECT_EQ(Fullscreen(), press.fullscreenAfter) << "after press " << step;
        ++step;
    }
    // VK_F11, down since the fourth press.
    EXPECT_TRUE(keyDown[0x7A]);
    EXPECT_FALSE(QuitWaiting());
}

TEST_F(WindowEvents, SizeChangesReachTheSceneWithTheDrawableSize) {
    SDL_SetWindowSize(sdlShell.window, 640, 480);
    // WindowChange leaves the event's own width and height at zero, so the 640 by 480 expected
    // below has to be read from the window.
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_SIZE_CHANGED));
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_MINIMIZED));
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_RESTORED));
    // Moving or exposing the window is no size change.
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_MOVED));
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_EXPOSED));
    // Minimising is told as 0 by 0 and restoring sends the real size again. Comparing the full
    // list also proves that the last two events added nothing.
    EXPECT_EQ(fakeScene.resizes, (std::vector<Size>{{640, 480}, {0, 0}, {640, 480}}));
}

// Minimised, unmapped or covered whole, the window is at rest until each of
// them is undone: restored or maximised, shown, uncovered (a part showing is
// no rest).
TEST_F(WindowEvents, TheWindowIsAtRestWhileMinimisedHiddenOrCoveredWhole) {
    struct Step {
        SDL_Event event;
        bool atRest;
    };
    // Each reason for rest is undone only by its own events. After minimising and hiding, SHOWN
    // leaves the window minimised, so it is still at rest until RESTORED. In the same way RESTORED
    // does not lift a full cover, and EXPOSED does not undo HIDDEN. The rows with Covered::Whole
    // share one message, which does no harm because both hold the same state.
    const Step steps[] = {
        {WindowChange(SDL_WINDOWEVENT_MINIMIZED), true},
        {WindowChange(SDL_WINDOWEVENT_RESTORED), false},
        {WindowChange(SDL_WINDOWEVENT_HIDDEN), true},
        {WindowChange(SDL_WINDOWEVENT_EXPOSED), true},
        {WindowChange(SDL_WINDOWEVENT_SHOWN), false},
        {WindowChange(SDL_WINDOWEVENT_MINIMIZED), true},
        {WindowChange(SDL_WINDOWEVENT_MAXIMIZED), false},
        // Minimised and unmapped: mapped again, it is still minimised.
        {WindowChange(SDL_WINDOWEVENT_MINIMIZED), true},
        {WindowChange(SDL_WINDOWEVENT_HIDDEN), true},
        {WindowChange(SDL_WINDOWEVENT_SHOWN), true},
        {WindowChange(SDL_WINDOWEVENT_RESTORED), false},
        {Visibility(Covered::Whole), true},
        {WindowChange(SDL_WINDOWEVENT_RESTORED), true},
        {Visibility(Covered::Part), false},
        {Visibility(Covered::Whole), true},
        {Visibility(Covered::None), false},
    };
    int step = 0;
    for (const Step& s : steps) {
        HandleWindowEvent(s.event);
        EXPECT_EQ(WindowAtRest(), s.atRest) << "after step " << step;
        ++step;
    }
}

TEST_F(WindowEvents, TickWritesTheFrameRateAndStartsCountingAfresh) {
    struct TickCase {
        int32_t frames;
        const char* title;
    };
    // The count is shown as it stands, since a tick comes once a second: 60 frames give "[60
    // FPS]". A second without frames still writes a title, and a long number is not cut.
    const TickCase cases[] = {
        {60, "Quorrelin by Orbelund   [60 FPS]"},
        {0, "Quorrelin by Orbelund   [0 FPS]"},
        {1234567, "Quorrelin by Orbelund   [1234567 FPS]"},
    };
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund");
    for (const TickCase& c : cases) {
        frameCount = c.frames;
        HandleWindowEvent(MakeTickEvent(TickTimerId));
        EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), c.title);
        // Back at zero, so that the next second counts only its own frames.
        EXPECT_EQ(frameCount, 0);
    }
}

TEST_F(WindowEvents, ATickAtRestLeavesThePausedTitle) {
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_MINIMIZED));
    // The event marks the window as minimised first; BeginRest then puts up the paused title.
    BeginRest();
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund   [paused]");
    // Not zero, so a tick that wrote the rate in spite of the rest would show as "[7 FPS]".
    frameCount = 7;
    HandleWindowEvent(MakeTickEvent(TickTimerId));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund   [paused]");
    HandleWindowEvent(WindowChange(SDL_WINDOWEVENT_RESTORED));
    EndRest();
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund");
    // The 7 from before must not count towards the first rate shown after the rest.
    EXPECT_EQ(frameCount, 0);
    // The fixture left the tick timer stopped, so an id here means that it has been started again.
    EXPECT_NE(sdlShell.tickTimer, 0);
}

TEST_F(WindowEvents, ATickOfAnotherTimerChangesNothing) {
    frameCount = 42;
    // Same event type, different code: the handler has to compare the code as well. If it did not,
    // the title would read "[42 FPS]" and the count would be zero.
    HandleWindowEvent(MakeTickEvent(TickTimerId + 1));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund");
    EXPECT_EQ(frameCount, 42);
}

} // namespace
