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
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction inherited = {};
        // An ignore was chosen by whoever started us (a script's background
        // job, so that Ctrl+C meant for the foreground passes it by): kept.
        if (sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
    // A blocked signal is no such choice, only a mask a launcher left set:
    // kept, it would hold the user's stop until the program ends by itself.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGINT);
    sigaddset(&unblock, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    pthread_atfork(BeforeFork, nullptr, InChild);
}
