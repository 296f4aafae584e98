// What the user reads when SDL's video cannot start: the display, in the
// environment's own words, and SDL's reason.
#include "app/common/shell.h"
#include "app/sdl/video_failure.h"
#include "tests/app/sdl/fake_scene.h"
#include "tests/app/sdl/message_capture.h"
#include "tests/app/sdl/message_text.h"
#include "tests/app/sdl/open_failure_fixture.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

using ::testing::ElementsAre;

struct VideoRow {
    const char* name;
    VideoEnvironment environment;
    std::string text;
};

void PrintTo(const VideoRow& row, std::ostream* out) {
    *out << row.name;
}

class DescribeVideoFailureTest : public ::testing::TestWithParam<VideoRow> {};

TEST_P(DescribeVideoFailureTest, NamesTheDisplayAndSdlsReason) {
    char text[256];
    DescribeVideoFailure(GetParam().environment, "x11 not available", text);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DescribeVideoFailureTest,
    ::testing::Values(
        VideoRow{"nothingSet",
                 {nullptr, nullptr, nullptr},
                 Text(MessageId::NoDisplaySet, "x11 not available")},
        VideoRow{"ourDriverOnly",
                 {"x11", nullptr, nullptr},
                 Text(MessageId::NoDisplaySet, "x11 not available")},
        VideoRow{"display",
                 {"x11", ":7", nullptr},
                 Text(MessageId::DisplayUnreachable, ":7", "x11 not available")},
        VideoRow{"waylandOnly",
                 {"x11,wayland", nullptr, "wayland-1"},
                 Text(MessageId::WaylandDisplayUnreachable, "wayland-1", "x11 not available")},
        VideoRow{"userNamedWayland",
                 {"wayland", nullptr, "wayland-1"},
                 Text(MessageId::WaylandDisplayUnreachable, "wayland-1", "x11 not available")},
        VideoRow{
            "both",
            {"x11,wayland", "host:3.0", "wayland-1"},
            Text(MessageId::NeitherDisplayReachable, "host:3.0", "wayland-1", "x11 not available")},
        VideoRow{"otherDriver",
                 {"KMSDRM", ":7", nullptr},
                 Text(MessageId::VideoDriverNotStarted, "KMSDRM", "x11 not available")},
        VideoRow{"longDisplayIsCut",
                 {nullptr,
                  ":0123456789012345678901234567890123456789012345678901234567890123456789",
                  nullptr},
                 // Cut to its first 64 characters.
                 Text(MessageId::DisplayUnreachable,
                      ":012345678901234567890123456789012345678901234567890123456789012",
                      "x11 not available")}),
    [](const ::testing::TestParamInfo<VideoRow>& row) { return std::string(row.param.name); });

// One variable of the environment, put back as it was.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class NoDisplayTest : public OpenFailureTest {
  protected:
    // No driver named anywhere: the shell picks the window system's.
    ScopedVariable driver{"SDL_VIDEODRIVER", nullptr};
    ScopedVariable wayland{"WAYLAND_DISPLAY", nullptr};
};

// Without a display SDL would fall back to its offscreen driver and fail
// later, on the pixel format; the display is what is missing.
TEST_F(NoDisplayTest, WithoutDisplaySetTheUserIsToldThatNoneIsReachable) {
    ScopedVariable display("DISPLAY", nullptr);
    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));
    EXPECT_THAT(
        CapturedWithSdlReasons(),
        ElementsAre(CapturedMessage{Text(MessageId::NoDisplaySet, "<reason>"), "Error", ErrorBox}));
    EXPECT_EQ(fakeScene.initCalls, 0);
}

// An unreachable display's path is tests/e2e_native/no_display.sh's: the
// X library's attempt leaves a block of its own behind.

} // namespace
