/*
 * Maps Windows exception codes to the program's error numbers by a plain switch, and loads or
 * reads the x87 control word.
 */
#include "core/fault.h"

#include "core/fatal_error.h"

int RunErrorForException(uint32_t exceptionCode) {
    switch (exceptionCode) {
    case 0xC0000094u: // EXCEPTION_INT_DIVIDE_BY_ZERO
    case 0xC000008Eu: // EXCEPTION_FLT_DIVIDE_BY_ZERO
        return RunErrorDivisionByZero;
    case 0xC000008Cu: // EXCEPTION_ARRAY_BOUNDS_EXCEEDED
        return RunErrorRangeCheck;
    case 0xC00000FDu: // EXCEPTION_STACK_OVERFLOW
        // The Windows fault filter compares against this number to decide whether the report needs
        // a thread of its own, so no other exception code may share it.
        return RunErrorStackOverflow;
    case 0xC0000091u: // EXCEPTION_FLT_OVERFLOW
        return RunErrorFloatOverflow;
    case 0xC0000093u: // EXCEPTION_FLT_UNDERFLOW
        return RunErrorFloatUnderflow;
    // Denormal, inexact and x87 stack faults have no number of their own and share 207 with
    // invalid operations.
    case 0xC0000090u: // EXCEPTION_FLT_INVALID_OPERATION
    case 0xC000008Du: // EXCEPTION_FLT_DENORMAL_OPERAND
    case 0xC000008Fu: // EXCEPTION_FLT_INEXACT_RESULT
    case 0xC0000092u: // EXCEPTION_FLT_STACK_CHECK
        return RunErrorInvalidFloat;
    case 0xC0000095u: // EXCEPTION_INT_OVERFLOW
        return RunErrorIntegerOverflow;
    case 0xC0000005u: // EXCEPTION_ACCESS_VIOLATION
    case 0xC0000006u: // EXCEPTION_IN_PAGE_ERROR
    case 0x80000002u: // EXCEPTION_DATATYPE_MISALIGNMENT
    case 0xC000001Du: // EXCEPTION_ILLEGAL_INSTRUCTION
        // An illegal instruction is reported as 216 too; 218 is kept for privileged instructions.
        return RunErrorAccessViolation;
    case 0xC0000096u: // EXCEPTION_PRIV_INSTRUCTION
        return RunErrorPrivilegedInstruction;
    default:
        return RunErrorUnhandledException;
    }
}

// x87 control word: both builds evaluate long double on the x87 unit.
void SetFpuControlWord(uint16_t controlWord) {
    // The instruction takes its operand from memory only, hence the "m" constraint. It changes the
    // x87 unit of the calling thread and leaves SSE arithmetic as it was.
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

uint16_t GetFpuControlWord() {
    uint16_t controlWord = 0;
    // This form stores the word without first checking for pending floating-point exceptions, so
    // reading it raises none.
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    return controlWord;
}
