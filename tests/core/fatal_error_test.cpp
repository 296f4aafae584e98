/*
 * Checks the wording of the run error text and, in a child process, the box shown and the exit
 * code that follows.
 */
#include "core/fatal_error.h"
#include "core/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Text(const CountedString& s) {
    return std::string(s.text, s.length);
}

TEST(FatalError, TextIsLineBreakRunErrorNumberAddressLineBreak) {
    EXPECT_EQ(Text(FormatRunError(203, 0x0040ABCD)), "\r\nRunError #203 at 0040ABCD\r\n");
    EXPECT_EQ(Text(FormatRunError(216, 0)), "\r\nRunError #216 at 00000000\r\n");
    EXPECT_EQ(Text(FormatRunError(200, 0xDEADBEEF)), "\r\nRunError #200 at DEADBEEF\r\n");
}

// In the child of a death test: print what the report's box would show.
void PrintFatalBox(const char* text, const char* caption, unsigned type) {
    // A death test matches its pattern against the child's stderr, so the box's contents have to
    // go there.
    std::fprintf(stderr, "caption=[%s] type=%u text=[%s]", caption, type, text);
    std::fflush(stderr);
}

// 8208 is 0x2010: MB_TASKMODAL (0x2000) plus MB_ICONSTOP (0x10).
TEST(FatalErrorDeathTest, ReportShowsTaskModalStopBoxThenExitsWith4) {
    EXPECT_EXIT(
        {
            platform.showFatalMessage = PrintFatalBox;
            ReportFatalError(207, 0x00401000);
        },
        testing::ExitedWithCode(4),
        "caption=\\[Error!\\] type=8208 text=\\[\r\nRunError #207 at 00401000\r\n\\]");
}

} // namespace
