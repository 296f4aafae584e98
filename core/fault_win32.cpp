#include "core/fault.h"

#include "core/fatal_error.h"
#include "core/platform.h"

#include <windows.h>

namespace {

// Made before the report's thread starts, and read only by it.
char reportText[256];

DWORD WINAPI ShowReportOnItsOwnStack(void*) {
    ShowFatalReport(reportText);
    return 0;
}

// After a stack overflow the filter runs on the little stack that is left,
// far too little for a message box: the box is shown by a thread of its own
// while this one waits. Other faults show it here, on the faulting thread,
// whose windows the task-modal box then holds.
LONG WINAPI ReportUnhandledFault(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    int errorNumber = RunErrorForException(record->ExceptionCode);
    uintptr_t codeAddress = reinterpret_cast<uintptr_t>(record->ExceptionAddress);
    if (errorNumber != RunErrorStackOverflow)
        ReportFatalError(errorNumber, codeAddress);
    CopyToBuffer(FormatRunError(errorNumber, codeAddress), reportText);
    HANDLE thread = CreateThread(nullptr, 0, ShowReportOnItsOwnStack, nullptr, 0, nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
    } else {
        // No thread to be had: try the box here all the same.
        ShowFatalReport(reportText);
    }
    EndProcess(FatalExitCode);
}

// Stack that the system keeps back for the handling of a stack overflow:
// enough for the dispatch, this filter and the start of the report's thread.
// The default, one page, is not always enough for the dispatch alone.
constexpr ULONG FaultStackGuarantee = 16 * 1024;

// The guarantee works through the guard page that walks down the stack as it
// grows: the overflow is raised when the guard reaches the guaranteed pages.
// Where the whole stack is committed up front (under Wine) the one guard
// page sits at the very bottom, below the guarantee; a guard page just above
// the guaranteed pages starts the walk there instead. Where the pages there
// are only reserved, the system's own guard page will walk down to them.
void ReserveStackForFaults() {
    using SetGuarantee = BOOL(WINAPI*)(PULONG);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // Not on every Windows; where it is missing the default must do.
    FARPROC found = kernel != nullptr ? GetProcAddress(kernel, "SetThreadStackGuarantee") : nullptr;
    auto setGuarantee = reinterpret_cast<SetGuarantee>(reinterpret_cast<void*>(found));
    ULONG previous = FaultStackGuarantee;
    if (setGuarantee == nullptr || !setGuarantee(&previous))
        return;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    MEMORY_BASIC_INFORMATION here;
    if (VirtualQuery(&here, &here, sizeof here) == 0)
        return;
    auto* bottom = static_cast<char*>(here.AllocationBase);
    char* guard = bottom + system.dwPageSize + FaultStackGuarantee;
    MEMORY_BASIC_INFORMATION page;
    if (VirtualQuery(guard, &page, sizeof page) == 0 || page.State != MEM_COMMIT ||
        (page.Protect & PAGE_GUARD) != 0 ||
        guard + system.dwPageSize > static_cast<char*>(here.BaseAddress))
        return;
    DWORD old = 0;
    VirtualProtect(guard, system.dwPageSize, PAGE_READWRITE | PAGE_GUARD, &old);
}

} // namespace

void InstallFaultHandler() {
    SetUnhandledExceptionFilter(ReportUnhandledFault);
    ReserveStackForFaults();
}
