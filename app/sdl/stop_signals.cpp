#include "app/sdl/stop_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

pid_t forkingProcess;

void BeforeFork() {
    forkingProcess = getpid();
}

// In the child, which may be SDL's box: it must not outlive us. Only system
// calls here, as the child of a threaded process may make.
void InChild() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // We may have ended between the fork and the line above.
    if (getppid() != forkingProcess)
        _exit(1);
}

} // namespace

void InstallStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM})
        sigaction(signalNumber, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGINT);
    sigaddset(&unblock, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    pthread_atfork(BeforeFork, nullptr, InChild);
}
