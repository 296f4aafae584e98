#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "tests/app/sdl/sdl_fixture.h"
#include "tests/app/sdl/visibility_event.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using FrameLoop = SdlShellTest;

// Events waiting in the queue, looked at the way the loop would see them.
bool EventsWaiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

TEST_F(FrameLoop, EscapeEndsTheLoopAfterOneMoreFrame) {
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 3)
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    };
    RunFrameLoop();
    // The press is handled in a pass of its own; the next pass draws frame 4
    // and then sees Escape.
    EXPECT_EQ(fakeScene.framesDrawn, 4);
    EXPECT_EQ(frameCount, 4);
}

TEST_F(FrameLoop, AShortEscapePressBetweenTwoFramesEndsTheLoopAfterTheNextFrame) {
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 2) {
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
            Post(Key(SDL_KEYUP, SDLK_ESCAPE));
        }
        if (fakeScene.framesDrawn == 5)
            Post(WindowChange(SDL_WINDOWEVENT_CLOSE));
    };
    RunFrameLoop();
    // Press and release are both handled before frame 3, which still ends
    // the loop; the close request after frame 5 is never reached.
    EXPECT_EQ(fakeScene.framesDrawn, 3);
    EXPECT_FALSE(keyDown[27]);
}

TEST_F(FrameLoop, AnEscapePressIsUsedUpByTheFrameThatEndsTheLoop) {
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 1) {
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
            Post(Key(SDL_KEYUP, SDLK_ESCAPE));
        }
    };
    RunFrameLoop();
    ASSERT_EQ(fakeScene.framesDrawn, 2);
    // A second run with no key pressed draws until the close request.
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 5)
            Post(WindowChange(SDL_WINDOWEVENT_CLOSE));
    };
    RunFrameLoop();
    EXPECT_EQ(fakeScene.framesDrawn, 5);
}

TEST_F(FrameLoop, DrawsOnlyWhenNoEventWaitsAndHandlesOneEventPerPass) {
    std::vector<bool> queueEmptyAtFrame;
    std::vector<int32_t> frameCountAtFrame;
    fakeScene.onDraw = [&] {
        queueEmptyAtFrame.push_back(!EventsWaiting());
        frameCountAtFrame.push_back(frameCount);
        if (fakeScene.framesDrawn == 1) {
            // Three size changes in one go, and a tick after them.
            for (int i = 0; i < 3; ++i)
                Post(WindowChange(SDL_WINDOWEVENT_SIZE_CHANGED));
            Post(MakeTickEvent(TickTimerId));
        }
        if (fakeScene.framesDrawn == 3)
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    };
    RunFrameLoop();
    EXPECT_EQ(fakeScene.resizes.size(), 3u);
    EXPECT_EQ(queueEmptyAtFrame, (std::vector<bool>{true, true, true, true}));
    // The tick after frame 1 counted that one frame and started afresh.
    EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund   [1 FPS]");
    EXPECT_EQ(frameCountAtFrame, (std::vector<int32_t>{1, 1, 2, 3}));
}

// Each way of coming to rest: no frame is drawn after it, the title says
// paused whatever tick comes, the tick is stopped, and Escape, which no frame
// comes to look at, still ends the loop.
TEST_F(FrameLoop, AtRestNothingIsDrawnTheTitleSaysPausedAndEscapeEndsTheLoop) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const SDL_Event rests[] = {WindowChange(SDL_WINDOWEVENT_MINIMIZED),
                               WindowChange(SDL_WINDOWEVENT_HIDDEN), Visibility(Covered::Whole)};
    for (const SDL_Event& rest : rests) {
        SCOPED_TRACE(testing::Message() << "rest " << (&rest - rests));
        ResetFakeScene();
        sdlShell.rest = {};
        SDL_SetWindowTitle(sdlShell.window, "Quorrelin by Orbelund");
        fakeScene.onDraw = [&] {
            if (fakeScene.framesDrawn == 2) {
                Post(rest);
                Post(MakeTickEvent(TickTimerId));
                Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
                Post(Key(SDL_KEYUP, SDLK_ESCAPE));
            }
        };
        RunFrameLoop();
        EXPECT_EQ(fakeScene.framesDrawn, 2);
        EXPECT_STREQ(SDL_GetWindowTitle(sdlShell.window), "Quorrelin by Orbelund   [paused]");
        EXPECT_EQ(sdlShell.tickTimer, 0);
    }
}

Uint32 PostRestored(Uint32, void*) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    return 0;
}

// Restored after 400 ms at rest, the clock takes up where it stopped: the
// time since the start leaves the rest out, so the smoothed clock moves by
// far less than the half of 400 ms it would move by otherwise. The title is
// the plain one again and the tick runs, frames counted afresh.
TEST_F(FrameLoop, RestoredTheClockGoesOnWhereItStopped) {
    constexpr Uint32 RestMs = 400;
    int32_t beforeRest = 0, afterRest = 0, framesAfterRest = 0;
    std::string titleAfterRest;
    bool tickRunning = false;
    fakeScene.onDraw = [&] {
        if (fakeScene.framesDrawn == 3) {
            beforeRest = elapsedTime;
            Post(WindowChange(SDL_WINDOWEVENT_MINIMIZED));
            ASSERT_NE(SDL_AddTimer(RestMs, PostRestored, nullptr), 0) << SDL_GetError();
        }
        if (fakeScene.framesDrawn == 4) {
            afterRest = elapsedTime;
            framesAfterRest = frameCount;
            titleAfterRest = SDL_GetWindowTitle(sdlShell.window);
            tickRunning = sdlShell.tickTimer != 0;
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
        }
    };
    const Uint32 before = SDL_GetTicks();
    RunFrameLoop();
    // Escape, pressed in frame 4, is seen after frame 5.
    ASSERT_EQ(fakeScene.framesDrawn, 5);
    // The rest did last: the timer fired no sooner than asked.
    ASSERT_GE(SDL_GetTicks() - before, RestMs);
    EXPECT_LT(afterRest - beforeRest, int32_t{RestMs / 4});
    EXPECT_EQ(titleAfterRest, "Quorrelin by Orbelund");
    EXPECT_TRUE(tickRunning);
    EXPECT_EQ(framesAfterRest, 1);
}

TEST_F(FrameLoop, TheQuitEventEndsTheLoopBeforeAnyFrame) {
    Post(WindowChange(SDL_WINDOWEVENT_CLOSE));
    RunFrameLoop();
    EXPECT_EQ(fakeScene.framesDrawn, 0);
}

// The clock against the times the test saw around each frame: the loop reads
// its start tick after `before` and each frame's tick between the end of the
// previous frame and the start of this one. Whatever the machine's speed, the
// smoothed clock must lie within what those bounds allow.
TEST_F(FrameLoop, TheClockIsTheMeanOfItsLastValueAndTheTimeSinceTheStart) {
    struct Seen {
        int32_t elapsed;
        Uint32 drawn, done;
    };
    std::vector<Seen> frames;
    fakeScene.onDraw = [&] {
        Seen seen{elapsedTime, SDL_GetTicks(), 0};
        // Time goes on between frames.
        SDL_Delay(20);
        seen.done = SDL_GetTicks();
        frames.push_back(seen);
        if (fakeScene.framesDrawn == 10)
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    };
    const Uint32 before = SDL_GetTicks();
    RunFrameLoop();
    ASSERT_EQ(frames.size(), 11u);
    int64_t previous = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        // The time since the start that the frame can have read, at least and
        // at most.
        const int64_t least =
            i == 0 ? 0 : std::max<int64_t>(0, int64_t(frames[i - 1].done) - frames[0].drawn);
        const int64_t most = int64_t(frames[i].drawn) - before;
        EXPECT_GE(frames[i].elapsed, (previous + least) / 2);
        EXPECT_LE(frames[i].elapsed, (previous + most) / 2);
        previous = frames[i].elapsed;
    }
    // Ten frames of 20 ms or more: the clock has moved on.
    EXPECT_GE(frames.back().elapsed, 100);
}

} // namespace
