// The message and frame loop with the real window, scene and GL: ticks and
// queue answers scripted through the table where a test needs them fixed.
#include "app/common/shell.h"
#include "app/win32/internal.h"
#include "core/fault.h"
#include "tests/app/win32/shell_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using RunApplicationTest = ShellTest;

struct ClockRow {
    DWORD start;
};

class FrameClockLoopTest : public ShellTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(FrameClockLoopTest, FramesAtTenMillisecondStepsGiveTheSmoothedTimes) {
    const DWORD start = GetParam().start;
    // The start tick, then one tick per frame.
    recorder->ticks = {start, start + 10, start + 20, start + 30, start + 40};
    recorder->peeks = {NoMessage(), NoMessage(), NoMessage(), NoMessage(), Message(WM_QUIT, 0)};

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_THAT(recorder->elapsedAtSwap, ElementsAre(5, 12, 21, 30));
    EXPECT_EQ(frameCount, 4);
    EXPECT_FALSE(windowOpenFailed);
}

// The same at an uptime where the tick count wraps between frames.
INSTANTIATE_TEST_SUITE_P(Uptimes, FrameClockLoopTest,
                         ::testing::Values(ClockRow{1000}, ClockRow{0xFFFFFFE7u}));

TEST_F(RunApplicationTest, EachPassTakesOneMessageAndDrawsOnlyWhenNoneWaits) {
    recorder->peeks = {Message(WM_USER),     NoMessage(), Message(WM_USER + 1),
                       Message(WM_USER + 2), NoMessage(), Message(WM_QUIT, 3)};

    EXPECT_EQ(RunApplication(), 3);

    const std::vector<std::string> loop = recorder->NamesFrom("GetTickCount");
    EXPECT_THAT(loop,
                ElementsAre("GetTickCount", "PeekMessageA", "TranslateMessage", "DispatchMessageA",
                            "PeekMessageA", "GetTickCount", "SwapBuffers", "PeekMessageA",
                            "TranslateMessage", "DispatchMessageA", "PeekMessageA",
                            "TranslateMessage", "DispatchMessageA", "PeekMessageA", "GetTickCount",
                            "SwapBuffers", "PeekMessageA", "wglMakeCurrent", "wglDeleteContext",
                            "ReleaseDC", "DestroyWindow", "UnregisterClassA"));
    // No filter, every message, removed.
    EXPECT_EQ(recorder->calls[recorder->calls.size() - 6], "PeekMessageA(null,0,0,1)");
    EXPECT_THAT(recorder->boxes, IsEmpty());
}

TEST_F(RunApplicationTest, EscapeEndsTheLoopAfterOneMoreFrame) {
    recorder->peeks = {Message(WM_KEYDOWN, VK_ESCAPE), Message(WM_CHAR, 27), NoMessage(),
                       NoMessage(), Message(WM_QUIT)};

    RunApplication();

    EXPECT_EQ(recorder->swaps, 1);
    // The loop asked for no message after that frame.
    std::vector<std::string> names = recorder->NamesFrom("SwapBuffers");
    EXPECT_EQ(names.at(1), "wglMakeCurrent");
    EXPECT_EQ(recorder->peeks.size(), 2u);
}

TEST_F(RunApplicationTest, AShortEscapePressBetweenTwoFramesDoesNotEndTheLoop) {
    recorder->peeks = {Message(WM_KEYDOWN, VK_ESCAPE), Message(WM_KEYUP, VK_ESCAPE), NoMessage(),
                       NoMessage(), Message(WM_QUIT)};

    RunApplication();

    EXPECT_EQ(recorder->swaps, 2);
    EXPECT_TRUE(recorder->peeks.empty());
}

// The real queue: a close request posted after the third frame.
struct CloseRow {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CloseRequestTest : public ShellTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(CloseRequestTest, EndsTheLoopWithoutAnotherFrame) {
    const CloseRow& row = GetParam();
    int swapsAtRequest = -1;
    recorder->afterSwap = [&](int swaps) {
        if (swaps == 3) {
            PostMessageA(windowHandle, row.message, row.wParam, row.lParam);
            swapsAtRequest = swaps;
        }
    };

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_EQ(swapsAtRequest, 3);
    EXPECT_EQ(recorder->swaps, 3);
    const std::vector<std::string> names = recorder->Names();
    EXPECT_THAT(std::vector<std::string>(names.end() - 5, names.end()),
                ElementsAreArray({"wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                                  "DestroyWindow", "UnregisterClassA"}));
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "PostQuitMessage(0)"), 1);
    EXPECT_THAT(recorder->boxes, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseRequestTest,
                         ::testing::Values(CloseRow{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, 0},
                                           CloseRow{"AltF4", WM_SYSKEYDOWN, VK_F4, 0x203E0001},
                                           CloseRow{"Close", WM_CLOSE, 0, 0}),
                         [](const ::testing::TestParamInfo<CloseRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(RunApplicationTest, AWindowThatCannotOpenDrawsNothingAndClosesNothing) {
    recorder->Fail("RegisterClassA");

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_TRUE(windowOpenFailed);
    EXPECT_THAT(recorder->Names(), ElementsAre("GetModuleHandleA", "LoadCursorA", "ShowCursor",
                                               "RegisterClassA", "MessageBoxA"));
}

TEST_F(RunApplicationTest, TheProcessEndsWithOneWhenTheWindowCannotOpen) {
    recorder->Fail("ChoosePixelFormat");

    EXPECT_EQ(StartProgram(GetModuleHandleA(nullptr)), 1);
    EXPECT_EQ(recorder->swaps, 0);
    EXPECT_EQ(recorder->BoxTexts().back(), "Unable to find a suitable pixel format");
}

TEST_F(RunApplicationTest, TheProcessEndsWithZeroAfterANormalEnd) {
    // The quit code is not the exit code.
    recorder->peeks = {NoMessage(), Message(WM_QUIT, 9)};
    frameCount = 55;
    appInstance = nullptr;
    // Double precision, as a process starts on Windows.
    const uint16_t saved = GetFpuControlWord();
    SetFpuControlWord(0x027F);

    EXPECT_EQ(StartProgram(GetModuleHandleA(nullptr)), 0);

    EXPECT_EQ(recorder->swaps, 1);
    // Start-up counted from zero and set the program's instance and FPU.
    EXPECT_EQ(frameCount, 1);
    EXPECT_EQ(appInstance, GetModuleHandleA(nullptr));
    // Bit 6 is reserved and reads as set on x87.
    EXPECT_EQ(GetFpuControlWord() & 0x1F3F, ProgramFpuControlWord & 0x1F3F);
    SetFpuControlWord(saved);
    EXPECT_EQ(recorder->unregisterInstance, GetModuleHandleA(nullptr));
}

} // namespace
