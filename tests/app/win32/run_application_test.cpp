// The message and frame loop with the real window, scene and GL: ticks and
// queue answers scripted through the table where a test needs them fixed.
#include "app/common/shell.h"
#include "app/win32/internal.h"
#include "core/fault.h"
#include "tests/app/win32/shell_fixture.h"
#include "tests/render/gl_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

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
    // Each frame is presented on the window's device context.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "SwapBuffers(dc)"), 2);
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

TEST_F(RunApplicationTest, AShortEscapePressBetweenTwoFramesEndsTheLoopAfterTheNextFrame) {
    recorder->peeks = {Message(WM_KEYDOWN, VK_ESCAPE), Message(WM_KEYUP, VK_ESCAPE), NoMessage(),
                       NoMessage(), Message(WM_QUIT)};

    RunApplication();

    // The press outlives its release: the first frame ends the loop, and no
    // message is asked for after it.
    EXPECT_EQ(recorder->swaps, 1);
    EXPECT_FALSE(keyDown[VK_ESCAPE]);
    std::vector<std::string> names = recorder->NamesFrom("SwapBuffers");
    EXPECT_EQ(names.at(1), "wglMakeCurrent");
    EXPECT_EQ(recorder->peeks.size(), 2u);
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
    // The control word as the scene's set-up meets it: at InitScene's first
    // call, so the word must be set before the window is opened.
    std::optional<uint16_t> wordInInitScene;
    GlRecorder glCalls(GlRecorder::Mode::Forward);
    glCalls.onCall = [&](const GlCall& call) {
        if (call.name == "glClearColor" && !wordInInitScene)
            wordInInitScene = GetFpuControlWord();
    };

    EXPECT_EQ(StartProgram(GetModuleHandleA(nullptr)), 0);

    const uint16_t wordAfterwards = GetFpuControlWord();
    SetFpuControlWord(saved);
    EXPECT_EQ(recorder->swaps, 1);
    // Start-up counted from zero and set the program's instance.
    EXPECT_EQ(frameCount, 1);
    EXPECT_EQ(appInstance, GetModuleHandleA(nullptr));
    // All exceptions masked, 64-bit significand, round to nearest; bit 6 is
    // reserved and reads as set on x87, so it is left out.
    ASSERT_TRUE(wordInInitScene.has_value());
    EXPECT_EQ(*wordInInitScene & 0xFFBF, 0x133F);
    EXPECT_EQ(wordAfterwards & 0xFFBF, 0x133F);
    EXPECT_EQ(recorder->unregisterInstance, GetModuleHandleA(nullptr));
}

// The loop's own window: 800 by 600 outer pixels, windowed, 32 colour bits,
// and the scene's projection set for that size just before its set-up.
TEST_F(RunApplicationTest, OpensTheDemosWindowWindowedAt800By600With32Bits) {
    recorder->peeks = {NoMessage(), Message(WM_QUIT)};
    GlRecorder glCalls(GlRecorder::Mode::Forward);

    EXPECT_EQ(RunApplication(), 0);

    ASSERT_TRUE(recorder->createdWindow.has_value());
    EXPECT_EQ(recorder->createdWindow->width, 800);
    EXPECT_EQ(recorder->createdWindow->height, 600);
    // The windowed styles, and no display switch on the way in or out.
    EXPECT_EQ(recorder->createdWindow->style, 0x06CF0000u);
    EXPECT_EQ(recorder->createdWindow->exStyle, 0x00040100u);
    const std::vector<std::string> names = recorder->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ChangeDisplaySettingsA"), 0);
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
                ElementsAre("GetModuleHandleA", "LoadCursorA", "ShowCursor"));
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "ShowCursor(0)"), 1);
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "ShowCursor(1)"), 0);
    ASSERT_TRUE(recorder->chosenFormat.has_value());
    EXPECT_EQ(recorder->chosenFormat->cColorBits, 32);
    // The frame was presented on the window's device context.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "SwapBuffers(dc)"), 1);

    // The last viewport and projection before InitScene's first call.
    const auto init = std::find_if(glCalls.calls.begin(), glCalls.calls.end(),
                                   [](const GlCall& call) { return call.name == "glClearColor"; });
    ASSERT_NE(init, glCalls.calls.end());
    ASSERT_GE(init - glCalls.calls.begin(), 6);
    EXPECT_TRUE(SameCalls(std::vector<GlCall>(init - 6, init),
                          {
                              Call("glViewport", {Int(0), Int(0), Int(800), Int(600)}),
                              Call("glMatrixMode", {Enum(GL_PROJECTION)}),
                              Call("glLoadIdentity"),
                              Call("gluPerspective", {Double(45.0), DoubleBits(0x3FF5555555555555),
                                                      Double(1.0), Double(100.0)}),
                              Call("glMatrixMode", {Enum(GL_MODELVIEW)}),
                              Call("glLoadIdentity"),
                          }));
}

} // namespace
