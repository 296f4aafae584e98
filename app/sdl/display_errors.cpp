#include "app/sdl/display_errors.h"

#include "app/sdl/reporter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

bool keeping;
char keptText[256];
char fatalText[300];

// The error's name as Xlib has it, and the request refused (major and minor
// opcode: 150.3 is GLX's CreateContext on most servers).
void DescribeRefusal(Display* display, const XErrorEvent& error, MessageId id, char* text,
                     size_t size) {
    char reason[160] = "";
    XGetErrorText(display, error.error_code, reason, sizeof reason);
    FormatMessage(text, size, id, reason, static_cast<unsigned>(error.request_code),
                  static_cast<unsigned>(error.minor_code));
}

int OnRefusal(Display* display, XErrorEvent* error) {
    if (keeping) {
        if (keptText[0] == '\0')
            DescribeRefusal(display, *error, MessageId::DisplayRefusalKept, keptText,
                            sizeof keptText);
        return 0;
    }
    DescribeRefusal(display, *error, MessageId::DisplayRefusedRequest, fatalText, sizeof fatalText);
    // The box comes from a child of its own, on a connection of its own.
    ReportShellError(fatalText);
    _exit(FailureExitCode);
}

// Xlib ends the program when this returns; its own would say so in lines
// of its own.
int OnLostConnection(Display* display) {
    FormatMessage(fatalText, sizeof fatalText, MessageId::DisplayConnectionLost,
                  DisplayString(display));
    WriteToStandardError(fatalText);
    _exit(FailureExitCode);
}

} // namespace

void InstallDisplayErrorHandlers() {
    XSetErrorHandler(OnRefusal);
    XSetIOErrorHandler(OnLostConnection);
}

void KeepDisplayRefusals() {
    keptText[0] = '\0';
    keeping = true;
}

const char* TakeDisplayRefusal(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The replies to every request made so far, and so their errors.
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
    keeping = false;
    return keptText[0] != '\0' ? keptText : nullptr;
}
