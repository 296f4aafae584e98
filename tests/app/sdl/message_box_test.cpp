#include "app/sdl/internal.h"
#include "app/sdl/reporter.h"
#include "app/sdl/shell_state.h"

#include "core/platform.h"
#include "tests/app/sdl/message_capture.h"
#include "tests/app/sdl/message_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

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

namespace {

struct EscapeRow {
    const char* name;
    const char* escaped;
};

// As `ls -b` shows names: a control character as a backslash and three
// octal digits, a backslash doubled, anything else (UTF-8 too) as it is.
TEST(EscapeFileNameTest, ControlCharactersAreWrittenAsOctal) {
    const EscapeRow rows[] = {
        {"sky.png", "sky.png"},
        {"\x1B[31mred.png", "\\033[31mred.png"},
        {"two\nlines.png", "two\\012lines.png"},
        {"tab\there\r.png", "tab\\011here\\015.png"},
        {"del\x7F.png", "del\\177.png"},
        {"back\\slash.png", "back\\\\slash.png"},
        {"\xC3\x96l.png", "\xC3\x96l.png"},
        // U+009B, a terminal's CSI in UTF-8; U+00A0 beside it is printable.
        {"c\xC2\x9B"
         "31m\xC2\xA0.png",
         "c\\302\\23331m\xC2\xA0.png"},
    };
    for (const EscapeRow& row : rows) {
        char out[64];
        EscapeFileName(row.name, out, sizeof out);
        EXPECT_STREQ(out, row.escaped) << row.name;
    }
    // Cut before an escape that would not fit whole.
    char small[6];
    EscapeFileName("ab\x1B"
                   "cd",
                   small, sizeof small);
    EXPECT_STREQ(small, "ab");
}

TEST_F(MessageBoxWithoutDisplay, ALineNeverCarriesAControlCharacter) {
    testing::internal::CaptureStderr();
    WriteToStandardError("a\x1B]0;title\x07 b\tc \xC2\x9B"
                         "1m");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorrelin: a\\033]0;title\\007 b\\011c \\302\\2331m\n");
}

TEST_F(MessageBoxWithoutDisplay, APicturesWarningsNameItsFile) {
    StartCapturingMessages();
    testing::internal::CaptureStderr();
    // A decoder's: one line. The reader's: the exe's caption, the file named.
    WarnAboutPicture("cut\n.png", "the picture is damaged", nullptr);
    WarnAboutPicture("/p/short.bmp", "Error reading bitmap data", "BMP Unit");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorrelin: " +
                  Text(MessageId::PictureWarning, "cut\\012.png", "the picture is damaged") + "\n");
    EXPECT_EQ(capturedMessages,
              (std::vector<CapturedMessage>{
                  {Text(MessageId::FileAndText, "/p/short.bmp", "Error reading bitmap data"),
                   "BMP Unit", MessageOk}}));
    RestorePlatform();
}

} // namespace

namespace {

TEST_F(MessageBoxWithoutDisplay, MemoryExhaustedNamesThePicture) {
    // Outside a fault's handler: the memory ran out, for the picture shown.
    sdlShell.picturePath = "/p/big\n.jpg";
    testing::internal::CaptureStderr();
    ShowFatalMessageSdl("\r\nRunError #203 at 0040A1B2\r\n", "Error!",
                        MessageTaskModal | MessageIconError);
    sdlShell.picturePath = "";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorrelin: " + Text(MessageId::OutOfMemory, "/p/big\\012.jpg") +
                  "\nquorrelin: RunError #203 at 0040A1B2\n");
}

} // namespace
