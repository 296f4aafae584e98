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
#include "app/sdl/internal.h"
#include "app/sdl/picture_shell.h"
#include "app/sdl/stop_signals.h"
#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"
#include "picture/picture_load.h"
#include "texture/required_bitmap.h"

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

// A text for standard output: a failed write (a closed pipe, a full disk)
// is not a success.
int Print(const char* text) {
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// The PICTURE as given, however long: the system says what it will not
// open. Else the installed picture, or an empty path when none can be named.
void ChoosePicture(const CommandLine& line) {
    if (line.picture != nullptr) {
        picturePath = line.picture;
        return;
    }
    static char found[PathBytes];
    char folder[PathBytes];
    FindPicture(ReadProgramFolder(folder) ? folder : nullptr, found);
    picturePath = found;
}

// The picture cannot be shown: one line on standard error and a box, both
// naming the file and the reason.
void RefusePicture(const char* reason) {
    char text[PathBytes + 300];
    std::snprintf(text, sizeof text, "%s: %s",
                  picturePath[0] != '\0' ? picturePath : PictureFileName, reason);
    platform.showMessage(text, "Quorrelin", MessageOk | MessageIconError);
}

// Started from a menu or a file manager, standard error goes where nobody
// reads it: then the refusal is in a box too, as every other refusal is. At
// a terminal the lines are enough.
void RefuseCommandLine(const CommandLine& line) {
    char text[sizeof line.refusal + 40];
    std::snprintf(text, sizeof text, "%s\nTry 'quorrelin --help'.", line.refusal);
    std::fprintf(stderr, "quorrelin: %s\n", text);
    if (isatty(STDERR_FILENO) == 0) {
        ShowBoxSdl(text, "Quorrelin", MessageOk | MessageIconError);
        SDL_Quit();
    }
}

} // namespace

int main(int argc, char** argv) {
    // First: a refused command line may show a box too.
    InstallStopSignals();
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandAction::Help:
        return Print(UsageText());
    case CommandAction::Version:
        return Print(VersionText());
    case CommandAction::Refuse:
        RefuseCommandLine(line);
        return UsageExitCode;
    case CommandAction::Run:
        break;
    }
    ChoosePicture(line);
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    platform.showMessage = ShowMessageSdl;
    platform.showFatalMessage = ShowFatalMessageSdl;
    // The picture before any window: a file that cannot be shown is refused
    // while nothing else is on the screen.
    char reason[256];
    if (picturePath[0] == '\0') {
        RefusePicture("the program's own folder is unknown, so the picture that comes with it "
                      "cannot be found; name a PICTURE");
        SDL_Quit();
        return 1;
    }
    if (!PreparePicture(picturePath, sdlPictureShell, reason)) {
        RefusePicture(reason);
        SDL_Quit();
        return 1;
    }
    requiredBitmapReader = TakePreparedPicture;
    frameCount = 0;
    RunApplication();
    SDL_Quit();
    return windowOpenFailed ? 1 : 0;
}
