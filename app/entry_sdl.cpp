// The native program's entry: the same start-up as on Windows, with SDL's
// message boxes in the platform seam.
#include "app/message_box_sdl.h"
#include "app/run_application_sdl.h"
#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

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
