#include "app/common/shell.h"
#include "app/sdl/internal.h"

#include "tests/app/sdl/fake_scene.h"
#include "tests/app/sdl/message_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

// The failure paths of the render window. SDL's dummy video driver has no
// GL, so the GL window cannot be made; a driver that does not exist makes
// SDL's video itself fail. The path that succeeds needs a display and runs
// end to end (tests/e2e_native).
namespace {

class RenderWindowFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFakeScene();
        StartCapturingMessages();
    }
    void TearDown() override {
        RestorePlatform();
        SDL_Quit();
    }
};

constexpr unsigned ErrorBox = MessageOk | MessageIconError;

// Whether SDL's video was still up when the last message was shown.
bool capturedVideoUp;

TEST_F(RenderWindowFailure, WithoutVideoOnlyThatIsShownAndNothingIsReleased) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));
    EXPECT_EQ(capturedMessages, (std::vector<CapturedMessage>{
                                    {"Failed to register the window class!", "Error", ErrorBox}}));
    EXPECT_EQ(fakeScene.initCalls, 0);
    EXPECT_TRUE(fakeScene.resizes.empty());
}

TEST_F(RenderWindowFailure, WithoutAGlWindowAllIsReleasedBeforeTheMessage) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform.showMessage = [](const char* text, const char* caption, unsigned type) {
        CaptureMessage(text, caption, type);
        capturedVideoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    };
    capturedVideoUp = true;
    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));
    EXPECT_EQ(capturedMessages,
              (std::vector<CapturedMessage>{{"Unable to create window!", "Error", ErrorBox}}));
    EXPECT_FALSE(capturedVideoUp);
    EXPECT_EQ(tickTimer, 0);
    EXPECT_EQ(fakeScene.initCalls, 0);
    EXPECT_TRUE(fakeScene.resizes.empty());
}

TEST_F(RenderWindowFailure, FullscreenWithoutAModeFallsBackToAWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The dummy display has one mode, 1024 by 768; nothing comes close to a
    // screen this large.
    EXPECT_FALSE(OpenRenderWindow(100000, 100000, true, 32));
    EXPECT_EQ(capturedMessages, (std::vector<CapturedMessage>{
                                    {"Unable to switch to fullscreen!", "Error", ErrorBox},
                                    {"Unable to create window!", "Error", ErrorBox},
                                }));
}

} // namespace
