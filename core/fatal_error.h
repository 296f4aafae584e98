// The fatal error report: a task-modal box captioned "Error!" with the stop
// icon, then exit code 4 whatever the error number.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

// Error numbers, in the tradition of run-time error reports.
constexpr int RunErrorDivisionByZero = 200;
constexpr int RunErrorRangeCheck = 201;
constexpr int RunErrorStackOverflow = 202;
constexpr int RunErrorOutOfMemory = 203;
constexpr int RunErrorFloatOverflow = 205;
constexpr int RunErrorFloatUnderflow = 206;
constexpr int RunErrorInvalidFloat = 207;
constexpr int RunErrorIntegerOverflow = 215;
constexpr int RunErrorAccessViolation = 216;
constexpr int RunErrorUnhandledException = 217;
constexpr int RunErrorPrivilegedInstruction = 218;

constexpr int FatalExitCode = 4;

// "\r\nRunError #<n> at <address>\r\n", the address in at least eight
// upper-case hex digits (exactly eight on the 32-bit build).
CountedString FormatRunError(int errorNumber, uintptr_t codeAddress);

[[noreturn]] void ReportFatalError(int errorNumber, uintptr_t codeAddress);

// The report's box alone, for a text made by FormatRunError: for the caller
// that must show it from a stack of its own before it ends the process.
void ShowFatalReport(const char* text);
