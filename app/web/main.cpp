// The web shell: the demo in a page, on Emscripten's browser interface and
// the WebGL 2 renderer, behaving as the Win32 shell does wherever a page lets
// it.
//
// Supports: a canvas with a WebGL 2 context that has depth and stencil
// buffers, refused when the browser cannot give them, its drawing buffer
// fitted by the page to the screen's pixels; a lost context built again when
// the browser gives it back; frames on the browser's animation frames with
// the smoothed clock; Escape in the key table (other keys keep their meaning
// in the browser, and keys pressed while a message is open are the
// message's); size changes of the canvas; the one-second frame-rate title on
// the page and under the canvas; the program's boxes as dialogs on the page
// (shown one after another, never holding the program up); a BMP file
// dropped onto the canvas or chosen on the page as a new picture. The
// program's end (Escape, a picture that cannot be loaded, the fatal report)
// stops the module and tells the page with the exit code; the page can start
// a new module after it.
//
// Start-up: main (here) -> RunApplication (application.cpp) ->
// OpenRenderWindow (window.cpp); then the browser calls the frames, the
// tick and the key handlers.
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
    // The page keeps the module alive: the browser calls the frames from here on.
    return 0;
}
