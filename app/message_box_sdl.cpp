#include "app/message_box_sdl.h"

#include "core/platform.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace {

uint32_t BoxFlags(unsigned type) {
    // SDL has no box without an icon; the plain "information" kind is the
    // nearest to MB_OK alone.
    return (type & MessageIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
}

// The fault handler runs with its own signal blocked (no SA_NODEFER), and
// nothing else in the program blocks these. sigprocmask and sigismember
// are safe in a signal handler.
bool InFaultHandler() {
    sigset_t blocked;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0)
        return true;
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        if (sigismember(&blocked, signalNumber) == 1)
            return true;
    }
    return false;
}

} // namespace

void ShowMessageSdl(const char* text, const char* caption, unsigned type) {
    DefaultPlatform().showMessage(text, caption, type);
    // No owner window, as on Windows. Without a display the box cannot be
    // shown, and the line on standard error is all there is.
    SDL_ShowSimpleMessageBox(BoxFlags(type), caption, text, nullptr);
}

void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type) {
    DefaultPlatform().showFatalMessage(text, caption, type);
    if (!InFaultHandler())
        SDL_ShowSimpleMessageBox(BoxFlags(type), caption, text, nullptr);
}
