#include "core/fault.h"

#include "core/fatal_error.h"

#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <ucontext.h>

namespace {

// A fault this close to the stack pointer is the stack running into its guard.
bool IsStackOverflow(uintptr_t faultAddress, uintptr_t stackPointer) {
    const uintptr_t reach = 64 * 1024;
    uintptr_t distance =
        faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
    return stackPointer != 0 && distance < reach;
}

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

uintptr_t ContextRegister(void* context, int index) {
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[index]);
}

#if defined(__x86_64__)
constexpr int InstructionRegister = REG_RIP;
constexpr int StackRegister = REG_RSP;
#elif defined(__i386__)
constexpr int InstructionRegister = REG_EIP;
constexpr int StackRegister = REG_ESP;
#endif

// FormatRunError builds its text in automatic storage with no allocation, and
// the POSIX message box and exit are write(2) and _exit(2): all safe here.
void ReportSignal(int signalNumber, siginfo_t* info, void* context) {
    int errorNumber = RunErrorForSignal(signalNumber, info->si_code);
    if (signalNumber == SIGSEGV && IsStackOverflow(reinterpret_cast<uintptr_t>(info->si_addr),
                                                   ContextRegister(context, StackRegister)))
        errorNumber = RunErrorStackOverflow;
    ReportFatalError(errorNumber, ContextRegister(context, InstructionRegister));
}

} // namespace

void InstallFaultHandler() {
    // A stack of its own, so that a stack overflow can still be reported.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = ReportSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signalNumber, &action, nullptr);
}
