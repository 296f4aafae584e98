// The SDL shell: the demo as a native program on SDL2 with the system's
// OpenGL, behaving as the Win32 shell does wherever SDL lets it.
//
// Supports: one 800 x 600 window, fitted to that outer size once the window
// manager tells its frame, or fullscreen when the display has the mode; a
// double-buffered RGBA GL context with depth and stencil bits, refused when
// SDL cannot give them; the loop that draws a frame whenever no event waits;
// the key table in Windows virtual-key codes, size changes and minimising,
// the close box and Alt+F4; a one-second tick that writes the frame rate into
// the title; SDL's message boxes, with each line also on standard error.
// A failed start ends with exit code 1. Unlike the exe it reads a command
// line (command_line.h): help, version, and the picture to show, which it
// reads before any window opens (picture/picture_load.h): BMP, JPEG, PNG,
// TIFF, WebP and GIF through the program's own decoders, PNM, PCX, TGA and
// other BMPs through SDL2_image (picture_shell.h); every line on standard error begins with
// "quorrelin: "; SIGINT and SIGTERM end it at any moment (stop_signals.h).
//
// Start-up: main (here) -> RunApplication and RunFrameLoop (application.cpp)
// -> OpenRenderWindow and CloseRenderWindow (window.cpp); between frames
// HandleWindowEvent (events.cpp).
// main is ours, not SDL's: defined before SDL's headers come in.
#define SDL_MAIN_HANDLED
#include "app/common/shell.h"
#include "app/sdl/command_line.h"
#include "app/sdl/display_errors.h"
#include "app/sdl/picture_shell.h"
#include "app/sdl/reporter.h"
#include "app/sdl/shell_state.h"
#include "app/sdl/stop_signals.h"
#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"
#include "picture/picture_load.h"
#include "texture/required_bitmap.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The folder of the running program, from the kernel's own link; false when
// it cannot be read or does not fit.
bool ReadProgramFolder(char (&folder)[PathBytes]) {
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder);
    // A link that fills the buffer may have been cut.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof folder)
        return false;
    folder[length] = '\0';
    char* lastSlash = std::strrchr(folder, '/');
    if (lastSlash == nullptr)
        return false;
    *lastSlash = '\0';
    return true;
}

// The PICTURE as given, however long: the system says what it will not
// open; "-" is standard input, by the name the system gives it. Else the
// installed picture, or an empty path when none can be named.
void ChoosePicture() {
    if (sdlShell.options.picture != nullptr) {
        sdlShell.picturePath = std::strcmp(sdlShell.options.picture, "-") == 0
                                   ? "/dev/stdin"
                                   : sdlShell.options.picture;
        return;
    }
    static char found[PathBytes];
    char folder[PathBytes];
    FindPicture(ReadProgramFolder(folder) ? folder : nullptr, found);
    sdlShell.picturePath = found;
}

} // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    // Before any box: SDL's box talks to the display on a connection of its
    // own, which may be refused or lost while it is open.
    InstallDisplayErrorHandlers();
    // Next: a refused command line may show a box too.
    InstallStopSignals();
    sdlShell.options = ParseCommandLine(argc, argv);
    switch (sdlShell.options.action) {
    case CommandAction::Help:
        return PrintText(UsageText());
    case CommandAction::Version:
        return PrintText(VersionText());
    case CommandAction::Refuse:
        return RefuseCommandLine(sdlShell.options.refusal);
    case CommandAction::Run:
        break;
    }
    ChoosePicture();
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    platform.showMessage = ShowMessageSdl;
    platform.showFatalMessage = ShowFatalMessageSdl;
    // The picture before any window: a file that cannot be shown is refused
    // while nothing else is on the screen.
    const char* path = sdlShell.picturePath;
    char reason[256];
    int refused = 0;
    if (path[0] == '\0')
        refused = RefusePicture(PictureFileName, MessageText(MessageId::ProgramFolderUnknown));
    else if (!PreparePicture(path, sdlPictureShell, reason))
        refused = RefusePicture(path, reason);
    if (refused != 0) {
        SDL_Quit();
        return refused;
    }
    requiredBitmapReader = TakePreparedPicture;
    frameCount = 0;
    RunApplication();
    SDL_Quit();
    return windowOpenFailed ? FailureExitCode : 0;
}
