// The Win32 shell: the demo as a 32-bit Windows GUI program.
//
// Supports: one 800 x 600 window (outer size) of class "OpenGL", or a
// fullscreen display mode when asked; a double-buffered RGBA pixel format
// with depth and stencil through WGL; the message loop that draws a frame
// whenever no message waits; the key table, size changes, the close box and
// Alt+F4, the one-second WM_TIMER that writes the frame rate into the title.
// Every Win32 call goes through the table in api.h, so that tests can make
// any single call fail.
//
// Start-up: WinMain (here) -> StartProgram and RunApplication
// (application.cpp) -> OpenRenderWindow, RenderWindowProc and
// CloseRenderWindow (window.cpp).
#include "app/win32/internal.h"

// The command line and the show state are not consulted: the window always
// opens the same way.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return StartProgram(instance);
}
