#include "app/sdl/internal.h"
#include "app/sdl/reporter.h"

#include "core/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

// With no display SDL cannot show its box, and the line on standard error is
// all the user gets: it must be there, and the call must come back.
namespace {

class MessageBoxWithoutDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
};

TEST_F(MessageBoxWithoutDisplay, TheLineGoesToStandardError) {
    testing::internal::CaptureStderr();
    ShowMessageSdl("Unable to load background.bmp", "Loading Textures", MessageOk);
    ShowMessageSdl("Unable to create window!", "Error", MessageOk | MessageIconError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quorrelin: Unable to load background.bmp\n"
                                                      "quorrelin: Unable to create window!\n");
}

TEST_F(MessageBoxWithoutDisplay, TheFatalReportToo) {
    testing::internal::CaptureStderr();
    ShowFatalMessageSdl("\r\nRunError #203 at 0040A1B2\r\n", "Error!",
                        MessageTaskModal | MessageIconError);
    // Each line named by the program, the empty ones and the CRs left out.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quorrelin: RunError #203 at 0040A1B2\n");
}

TEST_F(MessageBoxWithoutDisplay, EveryLineOfATextIsNamed) {
    testing::internal::CaptureStderr();
    WriteToStandardError("first\nsecond\r\n\nthird");
    WriteToStandardError("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorrelin: first\nquorrelin: second\nquorrelin: third\n");
}

TEST(FatalMessageInAFault, WritesOnlyTheLine) {
    // As inside the fault handler: its signal blocked. A box would need a
    // display; with one given, the call must still come straight back.
    setenv("DISPLAY", ":31999", 1);
    sigset_t segv, old;
    sigemptyset(&segv);
    sigaddset(&segv, SIGSEGV);
    sigprocmask(SIG_BLOCK, &segv, &old);
    SDL_ClearError();
    testing::internal::CaptureStderr();
    ShowFatalMessageSdl("\r\nRunError #216 at 00401000\r\n", "Error!",
                        MessageTaskModal | MessageIconError);
    std::string written = testing::internal::GetCapturedStderr();
    sigprocmask(SIG_SETMASK, &old, nullptr);
    unsetenv("DISPLAY");
    EXPECT_EQ(written, "quorrelin: RunError #216 at 00401000\n");
    EXPECT_STREQ(SDL_GetError(), "");
}

} // namespace
