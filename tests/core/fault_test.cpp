#include "core/fault.h"
#include "core/fatal_error.h"
#include "core/platform.h"
#include "tests/core/fault_sites.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(Fault, ExceptionCodesMapToTheirOwnErrorNumbers) {
    struct Case {
        uint32_t code;
        int number;
    } cases[] = {
        {0xC0000005u, 216}, // access violation
        {0xC0000094u, 200}, // integer division by zero
        {0xC00000FDu, 202}, // stack overflow
        {0xC000008Cu, 201}, // array bounds
        {0xC0000091u, 205}, // float overflow
        {0xC0000090u, 207}, // invalid float operation
        {0xC0000095u, 215}, // integer overflow
        {0xC0000096u, 218}, // privileged instruction
        {0xE06D7363u, 217}, // anything else, here a C++ exception
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunErrorForException(c.code), c.number) << std::hex << c.code;
}

TEST(Fault, ControlWordIsSetAndReadBack) {
    uint16_t saved = GetFpuControlWord();
    SetFpuControlWord(ProgramFpuControlWord);
    // Every bit but bit 6, which is reserved and reads as set on x87.
    EXPECT_EQ(GetFpuControlWord() & 0xFFBF, 0x133F);
    // 64-bit significand: 1 + 2^-63 survives in long double arithmetic.
    volatile long double one = 1.0L;
    volatile long double tiny = 1.0L / 9223372036854775808.0L;
    EXPECT_NE(one + tiny, one);
    SetFpuControlWord(saved);
}

void PrintFatalBox(const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "%s:%s", caption, text);
    std::fflush(stderr);
}

__attribute__((noinline)) void WriteThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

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
    return Recurse(depth + 1) + page[(depth + 1) % 4096];
}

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

// The address in the report lies inside the code that faulted, for each
// kind of fault, on the program's stack or past its end.
TEST(FaultDeathTest, ReportNamesAnAddressInsideTheFaultingCode) {
    struct Case {
        const char* name;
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
        ASSERT_LT(site.end - site.begin, 64u);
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
