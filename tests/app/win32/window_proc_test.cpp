// The window procedure's table, message by message, with a real GL context
// current so that size changes show in the viewport and the projection.
#include "app/win32/internal.h"
#include "gl/gl.h"
#include "tests/app/win32/shell_fixture.h"
#include "tests/support/gl_context.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Adds a live but hidden window to the shell's start state. Tests call the procedure directly
// instead of queueing messages, so its return value and its effects can be checked at once.
class WindowProcTest : public ShellTest {
  protected:
    void SetUp() override {
        // Must come first, because it sets windowHandle to null and would lose the window. The
        // window is then made with the real function, not through the table, so recorder->calls is
        // still empty when a test begins.
        ShellTest::SetUp();
        // A plain window to carry the title; the procedure is called directly.
        windowHandle = CreateWindowExA(0, "STATIC", "Quorrelin by Orbelund", WS_OVERLAPPED, 0, 0,
                                       100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(windowHandle, nullptr);
    }
    void TearDown() override {
        DestroyWindow(windowHandle);
        // Cleared so that the base class does not look at a handle that is already destroyed.
        windowHandle = nullptr;
        ShellTest::TearDown();
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        return RenderWindowProc(windowHandle, message, wParam, lParam);
    }

    std::string Title() {
        char title[256];
        GetWindowTextA(windowHandle, title, sizeof title);
        return title;
    }
};

TEST_F(WindowProcTest, CreateIsAnsweredWithZeroAndNotPassedOn) {
    // Zero lets window creation go on; -1 would make the system abandon the window.
    EXPECT_EQ(Send(WM_CREATE, 0, 0), 0);
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

TEST_F(WindowProcTest, KeysAreHeldFromDownToUpAndOnlyTheirOwnEntryChanges) {
    bool before[256];
    std::memcpy(before, keyDown, sizeof keyDown);

    EXPECT_EQ(Send(WM_KEYDOWN, VK_ESCAPE, 0x00010001), 0);
    EXPECT_TRUE(keyDown[27]);
    // Auto-repeat sets it again.
    EXPECT_EQ(Send(WM_KEYDOWN, VK_ESCAPE, 0x40010001), 0);
    EXPECT_TRUE(keyDown[27]);
    // Puts the one expected change back, so the comparison proves that no other entry moved.
    keyDown[27] = false;
    EXPECT_EQ(std::memcmp(before, keyDown, sizeof keyDown), 0);

    // The entry was cleared by hand above, so it is set again to give the key-up something to
    // clear.
    keyDown[27] = true;
    EXPECT_EQ(Send(WM_KEYUP, VK_ESCAPE, 0xC0010001), 0);
    EXPECT_FALSE(keyDown[27]);
    // 255 is the last index of the 256-entry table, the highest code that must still be stored.
    EXPECT_EQ(Send(WM_KEYDOWN, 255, 0), 0);
    EXPECT_TRUE(keyDown[255]);
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

TEST_F(WindowProcTest, AKeyCodePastTheTableChangesNothing) {
    // A pattern, so that a write anywhere in the table would show.
    for (int key = 0; key < 256; ++key)
        keyDown[key] = key % 3 == 0;
    bool before[256];
    std::memcpy(before, keyDown, sizeof keyDown);
    // Other shell globals are watched too, since a write past the table could land in them.
    const int32_t frames = frameCount = 17;
    const int32_t time = elapsedTime = 4242;

    // 256 is the first code outside the table. Cut to its low byte it would hit entry 0, which the
    // pattern holds true, and the key-up would clear it, so the comparison below would notice.
    for (WPARAM key : {WPARAM{256}, WPARAM{257}, WPARAM{0x1000}, WPARAM{0xFFFFFFFF}}) {
        EXPECT_EQ(Send(WM_KEYDOWN, key, 0), 0);
        EXPECT_EQ(Send(WM_KEYUP, key, 0), 0);
    }
    EXPECT_EQ(std::memcmp(before, keyDown, sizeof keyDown), 0);
    EXPECT_EQ(frameCount, frames);
    EXPECT_EQ(elapsedTime, time);
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

TEST_F(WindowProcTest, SystemKeysGoToTheDefaultAndLeaveTheTableAlone) {
    // Keeps the real default procedure from acting on Alt+F4, which would close the window under
    // the test. Bit 29 in the values below says Alt is held.
    recorder->defaultResult = 0;
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F4, 0x20000001), 0);
    EXPECT_EQ(Send(WM_SYSKEYUP, VK_F4, 0xE0000001), 0);
    EXPECT_FALSE(keyDown[VK_F4]);
    ASSERT_EQ(recorder->defaultCalls.size(), 2u);
    EXPECT_EQ(recorder->defaultCalls[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
}

TEST_F(WindowProcTest, CloseAsksTheLoopToQuitAndLeavesTheWindow) {
    EXPECT_EQ(Send(WM_CLOSE, 0, 0), 0);

    EXPECT_THAT(recorder->calls, ElementsAre("PostQuitMessage(0)"));
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
    // The default handling of WM_CLOSE would have destroyed the window.
    EXPECT_TRUE(IsWindow(windowHandle));
    MSG message;
    // Proves that the quit request really reached this thread, and takes it out so that no later
    // message loop ends early.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(WindowProcTest, EveryOtherMessageGoesToTheDefaultWithItsArgumentsAndResult) {
    // A recognisable value shows that the default's answer comes back unchanged. It also stops
    // forwarding, so WM_DESTROY and the others are recorded without taking effect.
    recorder->defaultResult = 0x5A5A;
    for (UINT message : {UINT{WM_PAINT}, UINT{WM_ACTIVATE}, UINT{WM_SYSCOMMAND}, UINT{WM_CHAR},
                         UINT{WM_DESTROY}, UINT{WM_USER + 7}}) {
        // Entry 0 must belong to this pass's message, not to the one before.
        recorder->defaultCalls.clear();
        EXPECT_EQ(Send(message, 0x1234, 0x56789ABC), 0x5A5A) << message;
        ASSERT_EQ(recorder->defaultCalls.size(), 1u) << message;
        const DefWindowProcCall& call = recorder->defaultCalls[0];
        EXPECT_EQ(call.window, windowHandle);
        EXPECT_EQ(call.message, message);
        EXPECT_EQ(call.wParam, 0x1234u);
        EXPECT_EQ(call.lParam, 0x56789ABC);
    }
}

TEST_F(WindowProcTest, TheFirstTimerShowsTheFramesOfTheLastSecondAndCountsAfresh) {
    struct Row {
        int32_t frames;
        const char* title;
    };
    // The rows run on the same window, so each title also proves that the text is replaced and not
    // added to the previous one.
    for (Row row :
         {Row{60, "Quorrelin by Orbelund   [60 FPS]"}, Row{0, "Quorrelin by Orbelund   [0 FPS]"},
          Row{1234567, "Quorrelin by Orbelund   [1234567 FPS]"},
          // 32-bit frames * 1000 would overflow here.
          Row{2147483647, "Quorrelin by Orbelund   [2147483647 FPS]"}}) {
        frameCount = row.frames;
        EXPECT_EQ(Send(WM_TIMER, 1, 0), 0);
        EXPECT_EQ(Title(), row.title);
        EXPECT_EQ(frameCount, 0);
    }
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

TEST_F(WindowProcTest, AnotherTimerChangesNothing) {
    frameCount = 60;
    // 0x10001 has 1 in its low 16 bits, so a test of that half alone would take it for the first
    // timer.
    for (WPARAM id : {WPARAM{0}, WPARAM{2}, WPARAM{0x10001}}) {
        EXPECT_EQ(Send(WM_TIMER, id, 0), 0);
    }
    EXPECT_EQ(frameCount, 60);
    EXPECT_EQ(Title(), "Quorrelin by Orbelund");
    EXPECT_THAT(recorder->titles, IsEmpty());
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

// The projection GLU makes for an aspect ratio, as ResizeScene should ask
// for it; read back before the message so the message's own result shows.
std::vector<GLdouble> ProjectionFor(double aspect) {
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies onto the current matrix, so it has to start from the identity.
    glLoadIdentity();
    gluPerspective(45.0, aspect, 1.0, 100.0);
    std::vector<GLdouble> m(16);
    glGetDoublev(GL_PROJECTION_MATRIX, m.data());
    // Wipes the expected matrix again, so a message that left the projection alone could not match
    // by leftover. The texture mode set next likewise means that GL_MODELVIEW afterwards can only
    // come from the message.
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    return m;
}

std::vector<GLdouble> CurrentProjection() {
    std::vector<GLdouble> m(16);
    glGetDoublev(GL_PROJECTION_MATRIX, m.data());
    return m;
}

TEST_F(WindowProcTest, SizeChangesSetViewportAndProjectionFromTheUnsigned16BitHalves) {
    TestGlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    GLint maxSize[2];
    // GL silently clamps a viewport to these limits, so the expected sizes of the largest row are
    // clamped the same way.
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxSize);
    struct Row {
        LPARAM lParam;
        WPARAM kind;
        GLint width, height;
        double aspect;
    };
    // A height of 0 is raised to 1, so 640 by 0 gives aspect 640 / 1. In 0x80009000 the low half
    // is the width, 36864, and the high half the height, 32768, giving 1.125; read as signed, both
    // would be negative.
    for (Row row :
         {Row{MAKELPARAM(800, 600), SIZE_RESTORED, 800, 600, 800.0 / 600.0},
          Row{MAKELPARAM(640, 0), SIZE_RESTORED, 640, 1, 640.0},
          // Minimised: aspect 0 is passed on as it is.
          Row{MAKELPARAM(0, 0), SIZE_MINIMIZED, 0, 1, 0.0},
          Row{MAKELPARAM(792, 573), SIZE_MAXIMIZED, 792, 573, 792.0 / 573.0},
          // Halves with the top bit set are large sizes, never
          // negative ones (GL caps the viewport itself).
          Row{static_cast<LPARAM>(0x80009000u), SIZE_RESTORED, std::min<GLint>(0x9000, maxSize[0]),
              std::min<GLint>(0x8000, maxSize[1]), 36864.0 / 32768.0}}) {
        // Has to run before the message, as it overwrites the projection and the matrix mode.
        const std::vector<GLdouble> expected = ProjectionFor(row.aspect);
        EXPECT_EQ(Send(WM_SIZE, row.kind, row.lParam), 0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_THAT(viewport, ElementsAre(0, 0, row.width, row.height));
        EXPECT_EQ(CurrentProjection(), expected) << "aspect " << row.aspect;
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
    EXPECT_THAT(recorder->defaultCalls, IsEmpty());
}

} // namespace
