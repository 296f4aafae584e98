/*
 * Tests how processor faults and exception codes become numbered run-time errors and an ended
 * process. One test runs a table of codes through the mapping, another checks the x87 control
 * word, and the death tests cause real faults in a child process. There each one points
 * platform.showFatalMessage at a printer to stderr, installs the fault handler and then faults, in
 * that order, while the parent matches exit code 4 and the printed text.
 */
#include "core/fault.h"
#include "core/fatal_error.h"
#include "core/platform.h"
#include "tests/core/fault_sites.h"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Every code the report knows, by its name in the Windows headers, with the
// run-time error of its kind; any other code is the unhandled exception.
struct ExceptionCase {
    uint32_t code;
    int number;
    const char* name;
};
// The static_asserts below address rows by index, so adding or moving a row among the first 20
// means renumbering them. Rows 20 to 22 have no assert there: they check that a C++ exception, 0
// and all bits set fall back to 217.
constexpr ExceptionCase ExceptionTable[] = {
    {0xC0000094u, 200, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC000008Eu, 200, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Cu, 201, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC00000FDu, 202, "EXCEPTION_STACK_OVERFLOW"},
    {0xC0000091u, 205, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000093u, 206, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000090u, 207, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC000008Du, 207, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Fu, 207, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000092u, 207, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000095u, 215, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000005u, 216, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, 216, "EXCEPTION_IN_PAGE_ERROR"},
    {0x80000002u, 216, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0xC000001Du, 216, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000096u, 218, "EXCEPTION_PRIV_INSTRUCTION"},
    {0x80000003u, 217, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, 217, "EXCEPTION_SINGLE_STEP"},
    {0xC0000025u, 217, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC000013Au, 217, "CONTROL_C_EXIT"},
    {0xE06D7363u, 217, "a C++ exception"},
    {0x00000000u, 217, "no code"},
    {0xFFFFFFFFu, 217, "all bits"},
};

#ifdef _WIN32
// The codes as written above are the headers' own.
static_assert(ExceptionTable[0].code == EXCEPTION_INT_DIVIDE_BY_ZERO);
static_assert(ExceptionTable[1].code == EXCEPTION_FLT_DIVIDE_BY_ZERO);
static_assert(ExceptionTable[2].code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED);
static_assert(ExceptionTable[3].code == EXCEPTION_STACK_OVERFLOW);
static_assert(ExceptionTable[4].code == EXCEPTION_FLT_OVERFLOW);
static_assert(ExceptionTable[5].code == EXCEPTION_FLT_UNDERFLOW);
static_assert(ExceptionTable[6].code == EXCEPTION_FLT_INVALID_OPERATION);
static_assert(ExceptionTable[7].code == EXCEPTION_FLT_DENORMAL_OPERAND);
static_assert(ExceptionTable[8].code == EXCEPTION_FLT_INEXACT_RESULT);
static_assert(ExceptionTable[9].code == EXCEPTION_FLT_STACK_CHECK);
static_assert(ExceptionTable[10].code == EXCEPTION_INT_OVERFLOW);
static_assert(ExceptionTable[11].code == EXCEPTION_ACCESS_VIOLATION);
static_assert(ExceptionTable[12].code == EXCEPTION_IN_PAGE_ERROR);
static_assert(ExceptionTable[13].code == EXCEPTION_DATATYPE_MISALIGNMENT);
static_assert(ExceptionTable[14].code == EXCEPTION_ILLEGAL_INSTRUCTION);
static_assert(ExceptionTable[15].code == EXCEPTION_PRIV_INSTRUCTION);
static_assert(ExceptionTable[16].code == EXCEPTION_BREAKPOINT);
static_assert(ExceptionTable[17].code == EXCEPTION_SINGLE_STEP);
static_assert(ExceptionTable[18].code == EXCEPTION_NONCONTINUABLE_EXCEPTION);
static_assert(ExceptionTable[19].code == CONTROL_C_EXIT);
#endif

TEST(Fault, ExceptionCodesMapToTheirOwnErrorNumbers) {
    for (const ExceptionCase& c : ExceptionTable)
        EXPECT_EQ(RunErrorForException(c.code), c.number) << c.name << " " << std::hex << c.code;
}

TEST(Fault, ControlWordIsSetAndReadBack) {
    // The control word outlives this test, so the one found is saved and put back at the end. The
    // checks are EXPECT, not ASSERT, so that a failure still reaches that last line. In 0x133F the
    // low six bits mask the x87 exceptions, and bits 8 and 9 select the 64-bit significand.
    uint16_t saved = GetFpuControlWord();
    SetFpuControlWord(ProgramFpuControlWord);
    // Every bit but bit 6, which is reserved and reads as set on x87.
    EXPECT_EQ(GetFpuControlWord() & 0xFFBF, 0x133F);
    // 64-bit significand: 1 + 2^-63 survives in long double arithmetic.
    volatile long double one = 1.0L;
    // The divisor is 2^63, which makes tiny the last bit of a 64-bit significand at 1; with 53
    // bits the sum would round back to 1. The volatiles make the addition happen at run time,
    // under the word just set.
    volatile long double tiny = 1.0L / 9223372036854775808.0L;
    EXPECT_NE(one + tiny, one);
    SetFpuControlWord(saved);
}

// Death tests match the child's stderr, so the box is written there and flushed before the process
// ends. The colon between caption and text is the one the expected patterns have after "Error!".
void PrintFatalBox(const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "%s:%s", caption, text);
    std::fflush(stderr);
}

// The first volatile keeps the store from being dropped as useless; the second keeps the compiler
// from assuming that the pointer is still null.
__attribute__((noinline)) void WriteThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// The volatile operands prevent folding at compile time, so the processor meets the division.
// Without no_sanitize, a build with UBSan would check the divisor before the instruction runs.
__attribute__((noinline, no_sanitize("undefined"))) int DivideByZero() {
    volatile int zero = 0;
    volatile int numerator = 7;
    return numerator / zero;
}

// Each level keeps a page of its own alive, so the stack runs out quickly.
volatile int recursionLimit = 1 << 30;
__attribute__((noinline)) int Recurse(int depth) {
    volatile char page[4096];
    page[depth % 4096] = static_cast<char>(depth);
    if (depth >= recursionLimit)
        return 0;
    // The addition after the call prevents a tail call, which would reuse one frame and never
    // exhaust the stack. The volatile limit hides from the compiler how deep this goes: 2^30
    // levels of 4096 bytes would need 4 TiB.
    return Recurse(depth + 1) + page[(depth + 1) % 4096];
}

// The statement runs in a child process, so the replaced platform function and the handler do not
// reach other tests. Printing the result keeps the recursion from being discarded as unused.
TEST(FaultDeathTest, StackOverflowReaches202ThenExitCode4) {
    EXPECT_EXIT(
        {
            platform.showFatalMessage = PrintFatalBox;
            InstallFaultHandler();
            std::printf("%d", Recurse(0));
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #202 at ");
}

TEST(FaultDeathTest, AccessViolationReaches216ThenExitCode4) {
    EXPECT_EXIT(
        {
            platform.showFatalMessage = PrintFatalBox;
            InstallFaultHandler();
            WriteThroughNull();
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #216 at ");
}

TEST(FaultDeathTest, IntegerDivisionByZeroReaches200ThenExitCode4) {
    EXPECT_EXIT(
        {
            platform.showFatalMessage = PrintFatalBox;
            InstallFaultHandler();
            std::printf("%d", DivideByZero());
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #200 at ");
}

// Division by zero unmasked for once: the x87 unit raises it at the next
// floating-point instruction after the division.
__attribute__((noinline)) long double DivideFloatByZero() {
    // Bit 2 of the control word masks the zero-divide exception. With it set, 7 / 0 would quietly
    // give infinity and no fault would arise.
    SetFpuControlWord(ProgramFpuControlWord & ~uint16_t{0x0004});
    volatile long double zero = 0.0L;
    volatile long double numerator = 7.0L;
    // Storing the quotient is itself an x87 instruction, so the pending exception is raised here,
    // inside this function.
    volatile long double quotient = numerator / zero;
    return quotient;
}

TEST(FaultDeathTest, FloatDivisionByZeroReaches200ThenExitCode4) {
    EXPECT_EXIT(
        {
            platform.showFatalMessage = PrintFatalBox;
            InstallFaultHandler();
            std::printf("%f", static_cast<double>(DivideFloatByZero()));
        },
        testing::ExitedWithCode(4), "Error!:\r\nRunError #200 at ");
}

// The address in the report lies inside the code that faulted, for each
// kind of fault, on the program's stack or past its end.
TEST(FaultDeathTest, ReportNamesAnAddressInsideTheFaultingCode) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, which lets them convert to plain function pointers.
        void (*fault)();
        CodeRange (*site)();
        const char* report;
    } cases[] = {
        {"write through null", [] { WriteNullSite(); }, WriteNullRange,
         "Error!:\r\nRunError #216 at .+\r\n\\[inside the site\\]"},
        {"integer division by zero", [] { std::printf("%d", DivideByZeroSite()); },
         DivideByZeroRange, "Error!:\r\nRunError #200 at .+\r\n\\[inside the site\\]"},
        {"stack overflow", [] { OverflowStackSite(); }, OverflowStackRange,
         "Error!:\r\nRunError #202 at .+\r\n\\[inside the site\\]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeRange site = c.site();
        // The bounds themselves: a site of a few instructions.
        ASSERT_LT(site.begin, site.end);
        // A range that is too wide would accept almost any address, and the inside check would
        // prove nothing.
        ASSERT_LT(site.end - site.begin, 64u);
        // expectedSite must be set before the fault, because PrintReportAndPlace compares the
        // reported address with it while the child is ending.
        EXPECT_EXIT(
            {
                expectedSite = site;
                platform.showFatalMessage = PrintReportAndPlace;
                InstallFaultHandler();
                c.fault();
            },
            testing::ExitedWithCode(4), c.report);
    }
}

} // namespace
