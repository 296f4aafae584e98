#include "core/fault.h"

#include "core/fatal_error.h"

#include <windows.h>

namespace {

LONG WINAPI ReportUnhandledFault(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    ReportFatalError(RunErrorForException(record->ExceptionCode),
                     reinterpret_cast<uintptr_t>(record->ExceptionAddress));
}

} // namespace

void InstallFaultHandler() {
    SetUnhandledExceptionFilter(ReportUnhandledFault);
}
