#include "app/sdl/internal.h"
#include "tests/app/sdl/sdl_fixture.h"

namespace {

using TickTimer = SdlShellTest;

int TicksWaiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 16, SDL_PEEKEVENT, TickEventType(), TickEventType());
}

TEST_F(TickTimer, PostsOneTickASecondAndNeverPilesThemUp) {
    StartTickTimer();
    ASSERT_NE(tickTimer, 0);
    SDL_Delay(TickPeriodMs / 2);
    EXPECT_EQ(TicksWaiting(), 0);
    // Two periods pass with the loop busy elsewhere: one tick waits, as with
    // WM_TIMER.
    SDL_Delay(2 * TickPeriodMs);
    ASSERT_EQ(TicksWaiting(), 1);
    SDL_Event tick;
    ASSERT_EQ(SDL_PeepEvents(&tick, 1, SDL_GETEVENT, TickEventType(), TickEventType()), 1);
    EXPECT_EQ(tick.user.code, TickTimerId);
    TickHandled();
    SDL_Delay(TickPeriodMs + TickPeriodMs / 4);
    EXPECT_EQ(TicksWaiting(), 1);
    StopTickTimer();
    EXPECT_EQ(tickTimer, 0);
}

} // namespace
