#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "tests/app/sdl/sdl_fixture.h"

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

TEST_F(FrameLoop, AShortEscapePressBetweenTwoFramesIsMissed) {
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 2) {
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
            Post(Key(SDL_KEYUP, SDLK_ESCAPE));
        }
        if (fakeScene.framesDrawn == 5)
            Post(WindowChange(SDL_WINDOWEVENT_CLOSE));
    };
    RunFrameLoop();
    // Still running after the press; the close box ends it with no frame
    // after the close request.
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
    EXPECT_STREQ(SDL_GetWindowTitle(renderWindow), "Quorrelin by Orbelund   [1 FPS]");
    EXPECT_EQ(frameCountAtFrame, (std::vector<int32_t>{1, 1, 2, 3}));
}

TEST_F(FrameLoop, TheQuitEventEndsTheLoopBeforeAnyFrame) {
    Post(WindowChange(SDL_WINDOWEVENT_CLOSE));
    RunFrameLoop();
    EXPECT_EQ(fakeScene.framesDrawn, 0);
}

TEST_F(FrameLoop, TheClockMovesOnWithEachFrame) {
    std::vector<int32_t> times;
    fakeScene.onDraw = [&] {
        times.push_back(elapsedTime);
        SDL_Delay(20);
        if (fakeScene.framesDrawn == 10)
            Post(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    };
    RunFrameLoop();
    ASSERT_EQ(times.size(), 11u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i], times[i - 1]);
    // Ten frames 20 ms apart: the smoothed clock trails the true 200 ms by
    // about one interval.
    EXPECT_GE(times.back(), 150);
    EXPECT_LT(times.back(), 400);
}

} // namespace
