#include "core/fault.h"

#include "core/fatal_error.h"

#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <ucontext.h>

namespace {

int RunErrorForSignal(int signalNumber, int code) {
    switch (signalNumber) {
    case SIGFPE:
        if (code == FPE_INTDIV || code == FPE_FLTDIV)
            return RunErrorDivisionByZero;
        if (code == FPE_INTOVF)
            return RunErrorIntegerOverflow;
        if (code == FPE_FLTOVF)
            return RunErrorFloatOverflow;
        if (code == FPE_FLTUND)
            return RunErrorFloatUnderflow;
        return RunErrorInvalidFloat;
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
        return RunErrorAccessViolation;
    default:
        return RunErrorUnhandledException;
    }
}

uintptr_t FaultingInstruction(void* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP]);
#else
    (void)context;
    return 0;
#endif
}

// FormatRunError builds its text in automatic storage with no allocation, and
// the POSIX message box and exit are write(2) and _exit(2): all safe here.
void ReportSignal(int signalNumber, siginfo_t* info, void* context) {
    ReportFatalError(RunErrorForSignal(signalNumber, info->si_code), FaultingInstruction(context));
}

} // namespace

void InstallFaultHandler() {
    // A stack of its own, so that a stack overflow can still be reported.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = ReportSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signalNumber, &action, nullptr);
}
