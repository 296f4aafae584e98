// The page's program: the same start as the other shells, after which the
// browser's animation frames drive the loop.
#include "app/common/shell.h"
#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"

int main() {
    InstallFaultHandler();
    SetFpuControlWord(ProgramFpuControlWord);
    frameCount = 0;
    RunApplication();
    // A window that could not be opened ends the demo with code 1, as natively.
    if (windowOpenFailed)
        EndProcess(1);
    return 0;
}
