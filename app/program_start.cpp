#include "app/program_start.h"

#include "app/run_application.h"
#include "core/fault.h"
#include "core/state.h"

int StartProgram(HINSTANCE__* instance) {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    appInstance = instance;
    frameCount = 0;
    windowOpenFailed = false;
    RunApplication();
    // A start that failed is not reported as a success.
    return windowOpenFailed ? 1 : 0;
}
