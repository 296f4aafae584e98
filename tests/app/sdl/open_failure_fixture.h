// For tests that open the render window against the real SDL and read the
// boxes it shows: the boxes captured, the scene a fake, and SDL shut down
// after each test whatever the test left open.
#pragma once

#include "core/platform.h"
#include "tests/app/sdl/fake_scene.h"
#include "tests/app/sdl/message_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

class OpenFailureTest : public ::testing::Test {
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

// The shell's failures: the stop icon and OK.
constexpr unsigned ErrorBox = MessageOk | MessageIconError;
