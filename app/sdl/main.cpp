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
// A failed start ends with exit code 1.
//
// Start-up: main (here) -> RunApplication and RunFrameLoop (application.cpp)
// -> OpenRenderWindow and CloseRenderWindow (window.cpp); between frames
// HandleWindowEvent (events.cpp).
// main is ours, not SDL's: defined before SDL's headers come in.
#define SDL_MAIN_HANDLED
#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"

int main(int, char**) {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    platform.showMessage = ShowMessageSdl;
    platform.showFatalMessage = ShowFatalMessageSdl;
    frameCount = 0;
    RunApplication();
    SDL_Quit();
    return windowOpenFailed ? 1 : 0;
}
