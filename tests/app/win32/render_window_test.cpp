// Opening and closing the render window against the real Wine/Mesa, with one
// Win32 call at a time made to fail through the table.
#include "app/common/shell.h"
#include "app/win32/internal.h"
#include "gl/gl.h"
#include "tests/app/win32/shell_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The calls of a successful windowed opening, by name and in order. The failure tests cut this
// list off at the failing call to get the calls they expect, so a step added to the opening must
// be added here at its exact place. A fullscreen opening makes further calls and does not match
// this list.
const std::vector<std::string> OpeningCalls = {
    "GetModuleHandleA",    "LoadCursorA",    "ShowCursor",        "RegisterClassA",
    "CreateWindowExA",     "GetDC",          "ChoosePixelFormat", "SetPixelFormat",
    "wglCreateContext",    "wglMakeCurrent", "SetTimer",          "ShowWindow",
    "SetForegroundWindow", "SetFocus"};
// The calls of a windowed close. The device context is released while its window still exists, and
// the class comes last because Windows refuses to unregister a class that still has a window.
// wglMakeCurrent is in both lists: opening binds the new context with it, closing passes null to
// unbind it.
const std::vector<std::string> ClosingCalls = {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                                               "DestroyWindow", "UnregisterClassA"};

using RenderWindowTest = ShellTest;

TEST_F(RenderWindowTest, OpensWithTheRecordsAndInTheOrderOfTheDemo) {
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));

    EXPECT_THAT(recorder->Names(), ElementsAreArray(OpeningCalls));
    // From here on the calls are picked by their position in OpeningCalls, counted from 0. A step
    // inserted there shifts the numbers of those after it.
    EXPECT_THAT(recorder->calls[1], "LoadCursorA(null,32512)");
    EXPECT_EQ(recorder->calls[2], "ShowCursor(0)");
    // Each call gets the window or device context just made.
    EXPECT_EQ(recorder->calls[5], "GetDC(window)");
    EXPECT_EQ(recorder->calls[6], "ChoosePixelFormat(dc)");
    EXPECT_EQ(recorder->calls[7], "SetPixelFormat(dc)");
    EXPECT_EQ(recorder->calls[8], "wglCreateContext(dc)");
    EXPECT_EQ(recorder->calls[9], "wglMakeCurrent(dc,rc)");
    EXPECT_EQ(recorder->calls[10], "SetTimer(window,1,1000,null)");
    // With a null callback Windows delivers the timer as WM_TIMER messages to the window, here
    // every 1000 milliseconds.
    EXPECT_EQ(recorder->calls[11], "ShowWindow(window,5)");
    EXPECT_EQ(recorder->calls[12], "SetForegroundWindow(window)");
    EXPECT_EQ(recorder->calls[13], "SetFocus(window)");
    EXPECT_THAT(recorder->boxes, IsEmpty());

    const WNDCLASSA& windowClass = *recorder->registeredClass;
    // Styles are compared as whole numbers, so an extra flag fails the test just as a missing one
    // does.
    EXPECT_EQ(windowClass.style, 0x0023u);
    EXPECT_EQ(windowClass.lpfnWndProc, &RenderWindowProc);
    EXPECT_EQ(windowClass.cbClsExtra, 0);
    EXPECT_EQ(windowClass.cbWndExtra, 0);
    EXPECT_EQ(windowClass.hInstance, GetModuleHandleA(nullptr));
    EXPECT_EQ(windowClass.hIcon, nullptr);
    // LoadCursorA hands out a shared handle for a system cursor, so a second load can be compared
    // with the recorded one.
    EXPECT_EQ(windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(windowClass.hbrBackground, nullptr);
    EXPECT_EQ(windowClass.lpszMenuName, nullptr);
    EXPECT_EQ(recorder->registeredClassName, "OpenGL");

    const CreateWindowCall& created = *recorder->createdWindow;
    EXPECT_EQ(created.exStyle, 0x00040100u);
    EXPECT_EQ(created.style, 0x06CF0000u);
    EXPECT_EQ(created.className, "OpenGL");
    EXPECT_EQ(created.title, "Quorrelin by Orbelund");
    EXPECT_EQ(created.x, 0);
    EXPECT_EQ(created.y, 0);
    EXPECT_EQ(created.width, 800);
    EXPECT_EQ(created.height, 600);
    EXPECT_EQ(created.parent, nullptr);
    EXPECT_EQ(created.menu, nullptr);
    EXPECT_EQ(created.instance, GetModuleHandleA(nullptr));
    EXPECT_EQ(created.param, nullptr);

    // Every byte of the descriptor, padding included, as the demo asks.
    PIXELFORMATDESCRIPTOR expected;
    // The memcmp below also reads the members that are not assigned here, so they must be zero
    // rather than whatever was on the stack.
    std::memset(&expected, 0, sizeof expected);
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = 0x25;
    expected.cColorBits = 32;
    expected.cDepthBits = 16;
    expected.cStencilBits = 1;
    EXPECT_EQ(sizeof expected, 40u);
    EXPECT_EQ(std::memcmp(&*recorder->chosenFormat, &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&*recorder->setFormat, &expected, sizeof expected), 0);
    // The number that ChoosePixelFormat answered must be the one handed to SetPixelFormat. It
    // depends on the driver, so the two are compared with each other and not with a constant.
    EXPECT_EQ(recorder->setFormatNumber, recorder->chosenFormatNumber);

    // The handles, as made; the context is current on this thread.
    EXPECT_TRUE(IsWindow(windowHandle));
    EXPECT_NE(deviceContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), renderContext);
    EXPECT_TRUE(IsWindowVisible(windowHandle));
    RECT frame;
    GetWindowRect(windowHandle, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, 800);
    EXPECT_EQ(frame.bottom, 600);
    char title[64];
    GetWindowTextA(windowHandle, title, sizeof title);
    EXPECT_STREQ(title, "Quorrelin by Orbelund");

    // The last viewport is for the requested outer size, not the client's.
    RECT client;
    GetClientRect(windowHandle, &client);
    // The title bar and borders take part of the 600 rows, so the client area is lower. This makes
    // the viewport check below tell the two sizes apart: a viewport taken from the client area
    // could not be 600 high.
    EXPECT_LT(client.bottom, 600);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ElementsAre(0, 0, 800, 600));
    // The scene was set up with the context: the picture is bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), backgroundTexture);
    // Without this, the check above would also pass with no texture at all, since 0 would equal 0.
    EXPECT_NE(backgroundTexture, 0u);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // The driver may give more stencil bits than the one asked for, so this is a lower bound.
    EXPECT_GE(stencilBits, 1);

    // Also unregisters the class. Windows refuses to register the same name twice in a process, so
    // a class left behind could make a later opening fail.
    CloseRenderWindow(false);
}

TEST_F(RenderWindowTest, ANormalCloseReleasesInReverseOrderQuietlyAndLeavesTheDisplayAlone) {
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));
    // Copies taken before the close, to be compared with the globals afterwards.
    HWND window = windowHandle;
    HDC dc = deviceContext;
    HGLRC context = renderContext;
    // Drops the calls of the opening, so the exact list below holds the close alone.
    recorder->calls.clear();

    CloseRenderWindow(false);

    EXPECT_THAT(recorder->calls, ElementsAre("wglMakeCurrent(dc,null)", "wglDeleteContext(rc)",
                                             "ReleaseDC(window,dc)", "DestroyWindow(window)",
                                             "UnregisterClassA(OpenGL)"));
    EXPECT_EQ(recorder->unregisterInstance, GetModuleHandleA(nullptr));
    EXPECT_THAT(recorder->boxes, IsEmpty());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // Released handles keep their values; only a failed release clears one.
    EXPECT_EQ(windowHandle, window);
    EXPECT_EQ(deviceContext, dc);
    EXPECT_EQ(renderContext, context);
    EXPECT_EQ(appInstance, GetModuleHandleA(nullptr));
}

TEST_F(RenderWindowTest, WhenTheClassCannotBeRegisteredOnlyThatIsSaid) {
    recorder->Fail("RegisterClassA");

    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));

    // The message box is the last call and no release step runs, unlike in the later failures: at
    // this point there is neither a class nor a window to give back.
    EXPECT_THAT(recorder->Names(), ElementsAre("GetModuleHandleA", "LoadCursorA", "ShowCursor",
                                               "RegisterClassA", "MessageBoxA"));
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].owner, nullptr);
    EXPECT_EQ(recorder->boxes[0].text, "Failed to register the window class!");
    EXPECT_EQ(recorder->boxes[0].caption, "Error");
    EXPECT_EQ(recorder->boxes[0].type, 0x10u);
    EXPECT_EQ(windowHandle, nullptr);
}

// One opening step that fails, the text shown for it and the release steps expected afterwards.
struct OpenFailure {
    // Must be spelled as in OpeningCalls. A name that is not found there would never stop the loop
    // that builds the expected calls, and the whole list would be expected. It also serves as the
    // name of the test case.
    const char* call;
    const char* message;
    // The release steps that have a handle to work on by then.
    std::vector<std::string> closing;
};

class OpenFailureTest : public ShellTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailureTest, ReleasesWhatWasMadeThenSaysWhatFailed) {
    const OpenFailure& row = GetParam();
    recorder->Fail(row.call);

    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));

    // Opening stopped at the failing call; closing ran before the message.
    std::vector<std::string> expected;
    // The failing call itself was made, so it is included. For GetDC this gives the first six
    // names, from GetModuleHandleA to GetDC.
    for (const std::string& call : OpeningCalls) {
        expected.push_back(call);
        if (call == row.call)
            break;
    }
    std::vector<std::string> names = recorder->Names();
    std::vector<std::string> opening(names.begin(),
                                     names.begin() + static_cast<long>(expected.size()));
    EXPECT_THAT(opening, ElementsAreArray(expected));

    // The two context steps run even with no context; should the platform
    // call either a failure, its message comes first, as on any path.
    std::vector<std::string> boxes;
    std::vector<std::string> closing;
    // Builds the expected end of the call list from what the platform really answered. For the
    // CreateWindowExA row, if only wglDeleteContext answers 0, the end is wglMakeCurrent,
    // wglDeleteContext, MessageBoxA, UnregisterClassA and a last MessageBoxA, with two texts in
    // boxes.
    for (const std::string& call : row.closing) {
        closing.push_back(call);
        if (call == "wglMakeCurrent" && recorder->ResultOf("wglMakeCurrent") == 0) {
            closing.push_back("MessageBoxA");
            boxes.push_back("Release of DC and RC failed!");
        }
        if (call == "wglDeleteContext" && recorder->ResultOf("wglDeleteContext") == 0) {
            closing.push_back("MessageBoxA");
            boxes.push_back("Release of rendering context failed!");
        }
    }
    // The message about the opening step itself comes after all release steps, so it is the last
    // box.
    closing.push_back("MessageBoxA");
    boxes.push_back(row.message);
    // Takes everything after the failing call. Together with the part compared above this covers
    // the whole recording, so a surplus call anywhere fails the test.
    std::vector<std::string> rest(names.begin() + static_cast<long>(expected.size()), names.end());
    EXPECT_THAT(rest, ElementsAreArray(closing));
    EXPECT_THAT(recorder->BoxTexts(), ElementsAreArray(boxes));
    for (const ShownBox& box : recorder->boxes) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }

    // Nothing is left: no window, no current context, the class is gone.
    EXPECT_FALSE(windowHandle != nullptr && IsWindow(windowHandle));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    WNDCLASSA probe;
    // Only the answer counts and probe is not read. Since a class cannot be unregistered while a
    // window uses it, a missing class also speaks for the window being gone.
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "OpenGL", &probe));
}

// The closing list grows with the progress made. Without a window there is nothing to release or
// destroy, with a window but no device context DestroyWindow joins in, and from ChoosePixelFormat
// on all five steps run. A failing RegisterClassA has its own test, as it runs no release steps.
// The lambda names each case after its call, so a call can have only one row.
INSTANTIATE_TEST_SUITE_P(
    EachStep, OpenFailureTest,
    ::testing::Values(
        OpenFailure{"CreateWindowExA",
                    "Unable to create window!",
                    {"wglMakeCurrent", "wglDeleteContext", "UnregisterClassA"}},
        OpenFailure{"GetDC",
                    "Unable to get a device context!",
                    {"wglMakeCurrent", "wglDeleteContext", "DestroyWindow", "UnregisterClassA"}},
        OpenFailure{"ChoosePixelFormat", "Unable to find a suitable pixel format", ClosingCalls},
        OpenFailure{"SetPixelFormat", "Unable to set the pixel format", ClosingCalls},
        OpenFailure{"wglCreateContext", "Unable to create an OpenGL rendering context",
                    ClosingCalls},
        OpenFailure{"wglMakeCurrent", "Unable to activate OpenGL rendering context", ClosingCalls}),
    [](const ::testing::TestParamInfo<OpenFailure>& row) { return std::string(row.param.call); });

// One release step that fails, the text shown for it and the global that is set to null as a
// result. A failed wglMakeCurrent clears none, and renderContext keeps its value for the delete
// step that follows.
struct CloseFailure {
    const char* call;
    const char* message;
    // Which handle the failure clears, if any.
    enum Handle { None, Context, Device, Window, Instance } cleared;
};

class CloseFailureTest : public ShellTest, public ::testing::WithParamInterface<CloseFailure> {};

TEST_P(CloseFailureTest, SaysSoClearsThatHandleAndGoesOn) {
    const CloseFailure& row = GetParam();
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));
    HWND window = windowHandle;
    HDC dc = deviceContext;
    HGLRC context = renderContext;
    HINSTANCE instance = appInstance;
    recorder->calls.clear();
    // Set only after the window is open. Opening uses wglMakeCurrent too, so an earlier setting
    // would make that row fail before there is anything to close.
    recorder->Fail(row.call);

    CloseRenderWindow(false);

    // The failing step's message right after it, and every later step still.
    std::vector<std::string> expected;
    // For ReleaseDC this expects wglMakeCurrent, wglDeleteContext, ReleaseDC, MessageBoxA,
    // DestroyWindow and UnregisterClassA.
    for (const std::string& call : ClosingCalls) {
        expected.push_back(call);
        if (call == row.call)
            expected.push_back("MessageBoxA");
    }
    EXPECT_THAT(recorder->Names(), ElementsAreArray(expected));
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].text, row.message);
    EXPECT_EQ(recorder->boxes[0].caption, "Error");
    EXPECT_EQ(recorder->boxes[0].owner, nullptr);
    EXPECT_EQ(recorder->boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));

    // At most one of the four globals is null now, and the others must still hold the values saved
    // above. In the ReleaseDC row only deviceContext is cleared.
    EXPECT_EQ(renderContext, row.cleared == CloseFailure::Context ? nullptr : context);
    EXPECT_EQ(deviceContext, row.cleared == CloseFailure::Device ? nullptr : dc);
    EXPECT_EQ(windowHandle, row.cleared == CloseFailure::Window ? nullptr : window);
    EXPECT_EQ(appInstance, row.cleared == CloseFailure::Instance ? nullptr : instance);
}

// There is a row for each entry of ClosingCalls, so a new release step needs one here as well.
INSTANTIATE_TEST_SUITE_P(
    EachStep, CloseFailureTest,
    ::testing::Values(
        CloseFailure{"wglMakeCurrent", "Release of DC and RC failed!", CloseFailure::None},
        CloseFailure{"wglDeleteContext", "Release of rendering context failed!",
                     CloseFailure::Context},
        CloseFailure{"ReleaseDC", "Release of device context failed!", CloseFailure::Device},
        CloseFailure{"DestroyWindow", "Unable to destroy window!", CloseFailure::Window},
        CloseFailure{"UnregisterClassA", "Unable to unregister window class!",
                     CloseFailure::Instance}),
    [](const ::testing::TestParamInfo<CloseFailure>& row) { return std::string(row.param.call); });

TEST_F(RenderWindowTest, AFailedFullscreenSwitchOpensAnOrdinaryWindow) {
    recorder->displayChangeResult = DISP_CHANGE_FAILED;

    // A refused switch does not count as a failed opening: the user is told, and the call still
    // returns true.
    ASSERT_TRUE(OpenRenderWindow(800, 600, true, 32));

    EXPECT_THAT(recorder->BoxTexts(), ElementsAre("Unable to switch to fullscreen!"));
    EXPECT_EQ(recorder->boxes[0].caption, "Error");
    EXPECT_EQ(recorder->boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The switch asked for the size and depth, then the box, then a window.
    std::vector<std::string> names = recorder->NamesFrom("RegisterClassA");
    EXPECT_THAT(
        std::vector<std::string>(names.begin(), names.begin() + 4),
        ElementsAre("RegisterClassA", "ChangeDisplaySettingsA", "MessageBoxA", "CreateWindowExA"));
    const DEVMODEA& mode = *recorder->displayMode;
    EXPECT_EQ(mode.dmSize, 156u);
    EXPECT_EQ(mode.dmPelsWidth, 800u);
    EXPECT_EQ(mode.dmPelsHeight, 600u);
    EXPECT_EQ(mode.dmBitsPerPel, 32u);
    // dmFields tells Windows which members to heed. The three bits set here stand for width,
    // height and depth, so the refresh rate is not part of the request.
    EXPECT_EQ(mode.dmFields, 0x001C0000u);
    EXPECT_EQ(mode.dmDisplayFrequency, 0u);
    EXPECT_EQ(recorder->displayFlags, static_cast<DWORD>(CDS_FULLSCREEN));
    // These are the same two style values as in a windowed opening, so the fullscreen request was
    // given up before the window was made.
    EXPECT_EQ(recorder->createdWindow->style, 0x06CF0000u);
    EXPECT_EQ(recorder->createdWindow->exStyle, 0x00040100u);
    // One hiding of the cursor belongs to each opening, and the second one is made only after a
    // successful switch.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "ShowCursor(0)"), 1);

    CloseRenderWindow(false);
}

// Any answer of the switch but DISP_CHANGE_FAILED counts as success.
class FullscreenTest : public ShellTest, public ::testing::WithParamInterface<LONG> {};

TEST_P(FullscreenTest, UsesAPopupHidesTheCursorTwiceAndRestoresBothOnClosing) {
    recorder->displayChangeResult = GetParam();
    ASSERT_TRUE(OpenRenderWindow(800, 600, true, 32));

    EXPECT_THAT(recorder->boxes, IsEmpty());
    // The popup style replaces the windowed 0x06CF0000, and the extended style loses the bit
    // 0x100.
    EXPECT_EQ(recorder->createdWindow->style, 0x86000000u);
    EXPECT_EQ(recorder->createdWindow->exStyle, 0x00040000u);
    // ShowCursor works on a counter, and each call with 0 lowers it by one. Closing raises it
    // once, which undoes the second hiding but not the first.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "ShowCursor(0)"), 2);

    recorder->calls.clear();
    // The argument says that the display was switched. It adds the two restoring calls, which come
    // before any release step; with false neither is made.
    CloseRenderWindow(true);
    EXPECT_THAT(recorder->calls, ElementsAre("ChangeDisplaySettingsA(null,0)", "ShowCursor(1)",
                                             "wglMakeCurrent(dc,null)", "wglDeleteContext(rc)",
                                             "ReleaseDC(window,dc)", "DestroyWindow(window)",
                                             "UnregisterClassA(OpenGL)"));
    EXPECT_THAT(recorder->boxes, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SwitchAnswers, FullscreenTest,
                         ::testing::Values(DISP_CHANGE_SUCCESSFUL, DISP_CHANGE_RESTART,
                                           DISP_CHANGE_BADMODE));

TEST_F(RenderWindowTest, AFailureAfterAFullscreenSwitchRestoresTheDisplay) {
    recorder->Fail("GetDC");

    EXPECT_FALSE(OpenRenderWindow(800, 600, true, 32));

    // Starting at GetDC leaves out the switch and the hidings made while opening, so the two names
    // after it are the restoring calls. The failed opening closes as a fullscreen window without
    // help from the caller.
    std::vector<std::string> names = recorder->NamesFrom("GetDC");
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
                ElementsAre("GetDC", "ChangeDisplaySettingsA", "ShowCursor"));
    // The display is back to normal before the box is shown.
    EXPECT_EQ(recorder->calls.back(), "MessageBoxA(Unable to get a device context!)");
}

TEST_F(RenderWindowTest, AFailureAfterAFailedSwitchLeavesTheDisplayAlone) {
    recorder->displayChangeResult = DISP_CHANGE_FAILED;
    recorder->Fail("GetDC");

    EXPECT_FALSE(OpenRenderWindow(800, 600, true, 32));

    // After a refused switch, closing has to behave as for a window. Restoring here would reset a
    // display that was not changed and raise the cursor counter once without a matching hiding.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(),
                         "ChangeDisplaySettingsA(null,0)"),
              0);
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "ShowCursor(1)"), 0);
    // Only the first and last texts are fixed. The release steps that run without a context may
    // add messages of their own in between, depending on the platform.
    EXPECT_EQ(recorder->BoxTexts().front(), "Unable to switch to fullscreen!");
    EXPECT_EQ(recorder->BoxTexts().back(), "Unable to get a device context!");
}

} // namespace
