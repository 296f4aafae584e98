// The Windows entry. The command line and the show state are not consulted:
// the window always opens the same way.
#include "app/program_start.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return StartProgram(instance);
}
