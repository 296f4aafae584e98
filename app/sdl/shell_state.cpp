/*
 * Holds the single instance of the state the shell's files share.
 */
#include "app/sdl/shell_state.h"

SdlShell sdlShell;
