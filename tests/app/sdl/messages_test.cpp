// The one place outside the table where the native program's wording
// stands: every id with its text, as the user reads it. The other tests name
// the ids; a changed text fails here, and only here.
#include "app/sdl/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected entry of the table: the id to look up and the text it must give, conversions
// included, so a changed "%.100s" or "%d" fails as a changed word does.
struct Row {
    MessageId id;
    // A std::string, since the Version row is joined together from ProjectVersion when the program
    // starts, and so that EXPECT_EQ compares characters and not addresses.
    std::string text;
};

// The order matters: a row's index must equal the number of its id, so a new row goes where its id
// stands in the enum, not simply at the end.
const Row rows[] = {
    {MessageId::Usage,
     "Usage: quorrelin [OPTIONS] [PICTURE]\n"
     "Shows a still picture through the tumbling silhouette of a tube.\n"
     "\n"
     "PICTURE is the picture to show: BMP, PNG, JPEG, GIF, TIFF, WebP, PNM, PCX or\n"
     "TGA, at most 256 MiB of pixels (8192 x 8192), a JPEG photo of any size.\n"
     "Without one, the picture installed with the program is shown:\n"
     "background.bmp beside the program, else in ../share/quorrelin/ from the\n"
     "program's folder, never one from the working directory. A PICTURE of - is\n"
     "read from standard input.\n"
     "\n"
     "Options:\n"
     "  -h, --help     show this help and exit\n"
     "  -V, --version  show the name and version and exit\n"
     "\n"
     "Escape, Alt+F4, the window's close box or Ctrl+C end the demo; F11 or\n"
     "Alt+Enter fills the screen and goes back.\n"},
    {MessageId::Version, std::string("quorrelin ") + ProjectVersion + "\n"},
    {MessageId::UnknownOption, "unknown option '%.100s'"},
    {MessageId::AmbiguousOption, "option '%.100s' is ambiguous"},
    {MessageId::OptionTakesNoArgument, "option '--%.100s' takes no argument"},
    {MessageId::SecondPicture, "only one PICTURE may be given, not also '%.100s'"},
    {MessageId::EmptyPicture, "an empty PICTURE names no file"},
    {MessageId::TryHelp, "Try 'quorrelin --help'."},
    {MessageId::WriteError, "write error: %s"},
    {MessageId::FileAndText, "%s: %s"},
    {MessageId::PictureWarning, "%s: warning: %s"},
    {MessageId::OutOfMemory, "%s: out of memory"},
    {MessageId::ProgramFolderUnknown,
     "the program's own folder is unknown, so the picture that comes with it cannot be found; "
     "name a PICTURE"},
    {MessageId::VideoDriverNotStarted,
     "SDL cannot start the video driver \"%.64s\" named by SDL_VIDEODRIVER (SDL: %.160s)"},
    {MessageId::NoDisplaySet, "No display is reachable: DISPLAY is not set (SDL: %.160s)"},
    {MessageId::DisplayUnreachable,
     "Cannot reach the display \"%.64s\" named by DISPLAY (SDL: %.160s)"},
    {MessageId::WaylandDisplayUnreachable,
     "Cannot reach the Wayland display \"%.64s\" named by WAYLAND_DISPLAY (SDL: %.160s)"},
    {MessageId::NeitherDisplayReachable,
     "Cannot reach the display \"%.48s\" nor the Wayland display \"%.48s\" (SDL: %.160s)"},
    {MessageId::NoFullscreenMode,
     "The display has no %d x %d mode for fullscreen; a window instead"},
    {MessageId::SdlReason, "%s (SDL: %s)"},
    {MessageId::WindowNotCreated, "Unable to create an OpenGL window"},
    {MessageId::ContextNotCreated, "Unable to create an OpenGL context"},
    {MessageId::ContextNotCurrent, "Unable to make the OpenGL context current"},
    {MessageId::ContextNotReleased, "Unable to release the OpenGL context"},
    {MessageId::ContextRefused, "Unable to create an OpenGL context (%s)"},
    {MessageId::NoSuitableFormat,
     "The display offers no OpenGL format with a back buffer, 16 depth bits and a stencil bit "
     "(given: %s, %d depth bits, %d stencil bits)"},
    {MessageId::BackBuffer, "a back buffer"},
    {MessageId::NoBackBuffer, "no back buffer"},
    {MessageId::DisplayRefusalKept, "X: %s, request %u.%u"},
    {MessageId::DisplayRefusedRequest,
     "The X display refused a request of the program (%s, request %u.%u)"},
    {MessageId::DisplayConnectionLost, "Lost the connection to the X display \"%.64s\""},
};

// The count is asserted first and ends the test if it is wrong. With the count right and each id
// equal to its index, no id can be missing or listed twice.
TEST(MessageTable, EveryIdHasItsText) {
    // Every id, in the enum's order, so that a new one needs its row here.
    ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<size_t>(MessageId::Count));
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        // The checks below do not stop the loop, so one run can report several rows; the trace
        // adds the row's index to each failure.
        SCOPED_TRACE(i);
        // Needed beside the text check, which looks up the row's own id and would still pass for
        // two rows that had changed places.
        EXPECT_EQ(static_cast<size_t>(rows[i].id), i);
        EXPECT_EQ(MessageText(rows[i].id), rows[i].text);
    }
}

TEST(MessageTable, FormatFillsTheTextAndCutsItToFit) {
    // The filled text has 66 characters. 64 bytes hold 63 of them and the terminator, so the last
    // three, "ead", are cut off.
    char text[64];
    FormatMessage(text, sizeof text, MessageId::NoFullscreenMode, 640, 480);
    EXPECT_STREQ(text, "The display has no 640 x 480 mode for fullscreen; a window inst");
    // Room for the terminator alone. The 'x' put there beforehand shows that FormatMessage really
    // writes it: an untouched buffer would not compare equal to the empty string.
    char small[1] = {'x'};
    // This id's text has no conversions, so no arguments follow it.
    FormatMessage(small, sizeof small, MessageId::EmptyPicture);
    EXPECT_STREQ(small, "");
}

} // namespace
