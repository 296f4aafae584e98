/*
 * Formats an error number and code address, shows them through the platform's message hook and
 * ends the process. ReportFatalError does all three in order; the other two functions also serve
 * callers that must show the box from another stack.
 */
#include "core/fatal_error.h"

#include "core/platform.h"

CountedString FormatRunError(int errorNumber, uintptr_t codeAddress) {
    CountedString text = MakeCountedString("\r\nRunError #");
    text = JoinCountedStrings(text, CountedFromInteger(errorNumber));
    text = JoinCountedStrings(text, MakeCountedString(" at "));
    // Error 216 at address 0x401000 reads "RunError #216 at 00401000".
    text = JoinCountedStrings(text, CountedFromHex(codeAddress, 8));
    return JoinCountedStrings(text, MakeCountedString("\r\n"));
}

void ReportFatalError(int errorNumber, uintptr_t codeAddress) {
    // A buffer of its own: the report may interrupt a routine that is using
    // textBuffer.
    char text[256];
    CopyToBuffer(FormatRunError(errorNumber, codeAddress), text);
    ShowFatalReport(text);
    EndProcess(FatalExitCode);
}

void ShowFatalReport(const char* text) {
    platform.showFatalMessage(text, "Error!", MessageTaskModal | MessageIconError);
}
