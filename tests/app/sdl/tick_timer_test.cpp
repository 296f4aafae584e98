// The one-second tick, timed by SDL's own clock: the times when the ticks
// are posted (their events' time stamps) against the times the test saw. The
// bounds hold on a machine of any speed; a late timer only makes them loose.
#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "tests/app/sdl/sdl_fixture.h"

namespace {

using TickTimer = SdlShellTest;

int TicksWaiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 16, SDL_PEEKEVENT, TickEventType(), TickEventType());
}

// Waits until a tick is in the queue and returns a copy of it, left there.
::testing::AssertionResult TickArrives(SDL_Event& tick) {
    const Uint32 since = SDL_GetTicks();
    while (SDL_GetTicks() - since < 60000) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(&tick, 1, SDL_PEEKEVENT, TickEventType(), TickEventType()) == 1)
            return ::testing::AssertionSuccess();
        SDL_Delay(5);
    }
    return ::testing::AssertionFailure() << "no tick within a minute";
}

// Lets at least this many milliseconds of SDL's clock go by.
void LetPass(Uint32 from, Uint32 milliseconds) {
    while (SDL_GetTicks() - from < milliseconds)
        SDL_Delay(10);
}

TEST_F(TickTimer, PostsOneTickAPeriodAndNeverPilesThemUp) {
    const Uint32 started = SDL_GetTicks();
    StartTickTimer();
    ASSERT_NE(sdlShell.tickTimer, 0);

    // Not before a second has gone by.
    SDL_Event first;
    ASSERT_TRUE(TickArrives(first));
    EXPECT_GE(first.common.timestamp - started, 1000u);
    EXPECT_EQ(first.user.code, TickTimerId);

    // The loop is busy elsewhere for more than two periods: the one tick
    // waits alone, as WM_TIMER does.
    LetPass(first.common.timestamp, 2 * TickPeriodMs + TickPeriodMs / 2);
    EXPECT_EQ(TicksWaiting(), 1);
    SDL_Event taken;
    ASSERT_EQ(SDL_PeepEvents(&taken, 1, SDL_GETEVENT, TickEventType(), TickEventType()), 1);
    EXPECT_EQ(taken.common.timestamp, first.common.timestamp);

    // Once it is handled the ticks come again; none was kept from the time
    // the first one waited.
    const Uint32 handled = SDL_GetTicks();
    TickHandled();
    SDL_Event second;
    ASSERT_TRUE(TickArrives(second));
    EXPECT_GE(second.common.timestamp, handled);
    EXPECT_EQ(TicksWaiting(), 1);

    StopTickTimer();
    EXPECT_EQ(sdlShell.tickTimer, 0);
}

} // namespace
