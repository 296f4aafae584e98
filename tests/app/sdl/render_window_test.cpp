#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "app/sdl/reporter.h"
#include "app/sdl/shell_state.h"

#include "core/state.h"
#include "tests/app/sdl/fake_scene.h"
#include "tests/app/sdl/message_capture.h"
#include "tests/app/sdl/message_text.h"
#include "tests/app/sdl/open_failure_fixture.h"
#include "tests/app/sdl/sdl_recorder.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The render window. Against SDL itself: SDL's dummy video driver has no GL,
// so the GL window cannot be made, and a driver that does not exist makes
// SDL's video itself fail. Through the recorder (sdl_recorder.h), which plays
// the GL context and the window manager's frame: the path that succeeds, the
// pixel formats taken and refused, every failure's release order, and the
// boxes. The real window on a real display is tests/e2e_native's.
namespace {

class RenderWindowFailure : public OpenFailureTest {};

// Whether SDL's video was still up when the last message was shown.
bool capturedVideoUp;

TEST_F(RenderWindowFailure, WithoutVideoOnlyThatIsShownAndNothingIsReleased) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));
    // The driver the user named, and SDL's own reason.
    EXPECT_EQ(CapturedWithSdlReasons(),
              (std::vector<CapturedMessage>{
                  {Text(MessageId::VideoDriverNotStarted, "no-such-driver", "<reason>"), "Error",
                   ErrorBox}}));
    EXPECT_EQ(fakeScene.initCalls, 0);
    EXPECT_TRUE(fakeScene.resizes.empty());
}

TEST_F(RenderWindowFailure, WithoutAGlWindowAllIsReleasedBeforeTheMessage) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform.showMessage = [](const char* text, const char* caption, unsigned type) {
        CaptureMessage(text, caption, type);
        capturedVideoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    };
    capturedVideoUp = true;
    EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));
    EXPECT_EQ(CapturedWithSdlReasons(),
              (std::vector<CapturedMessage>{
                  {Text(MessageId::SdlReason, MessageText(MessageId::WindowNotCreated), "<reason>"),
                   "Error", ErrorBox}}));
    EXPECT_FALSE(capturedVideoUp);
    EXPECT_EQ(sdlShell.tickTimer, 0);
    EXPECT_EQ(fakeScene.initCalls, 0);
    EXPECT_TRUE(fakeScene.resizes.empty());
}

TEST_F(RenderWindowFailure, FullscreenWithoutAModeFallsBackToAWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The dummy display has one mode, 1024 by 768; nothing comes close to a
    // screen this large.
    EXPECT_FALSE(OpenRenderWindow(100000, 100000, true, 32));
    EXPECT_EQ(CapturedWithSdlReasons(),
              (std::vector<CapturedMessage>{
                  {Text(MessageId::NoFullscreenMode, 100000, 100000), "Error", ErrorBox},
                  // The window instead, fitted to the screen, which the
                  // dummy driver makes without GL.
                  {Text(MessageId::SdlReason, MessageText(MessageId::WindowNotCreated), "<reason>"),
                   "Error", ErrorBox},
              }));
}

// -- Through the recorder ------------------------------------------------------

class RenderWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shell's boxes, in order among the calls.
        platform.showMessage = [](const char* text, const char* caption, unsigned type) {
            CaptureMessage(text, caption, type);
            NoteAmongSdlCalls(std::string("box(") + text + ")");
        };
        Record();
    }
    // A fresh start, for each case of a table as well. SDL_Quit forgets the
    // driver hint.
    void Record() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ResetFakeScene();
        sdlShell.window = nullptr;
        sdlShell.glContext = nullptr;
        sdlShell.tickTimer = 0;
        sdlShell.picturePath = "";
        std::memset(keyDown, 0, sizeof keyDown);
        escapePressed = false;
        windowOpenFailed = false;
        capturedMessages.clear();
        sdl = &StartSdlRecorder();
        fakeScene.log = &sdl->calls;
    }
    void TearDown() override {
        fakeScene.log = nullptr;
        StopSdlRecorder();
        RestorePlatform();
        SDL_Quit();
    }

    SdlRecorder* sdl = nullptr;
};

// Video and timer, the cursor hidden, the window hidden and resizable with
// its GL, the format asked for and looked at, the tick, the window shown and
// raised and fitted to its outer size, then the projection and the scene.
const std::vector<std::string> OpeningCalls = {
    "SDL_InitSubSystem(0x21)", // video | timer
    "SDL_ShowCursor(0)",       // SDL_DISABLE
    "SDL_GetDisplayUsableBounds(0)",
    // Placed by the window manager; GL | hidden | resizable.
    "SDL_CreateWindow(Quorrelin by Orbelund,undefined,undefined,800,600,0x2A)",
    "SDL_GL_CreateContext(window)",
    "SDL_GL_MakeCurrent(window,context)",
    "SDL_AddTimer(1000)",
    "SDL_ShowWindow(window)",
    "SDL_RaiseWindow(window)",
    "SDL_GetWindowBordersSize(window)",
    "SDL_SetWindowSize(window,790,571)", // 800 - 3 - 7, 600 - 24 - 5
    "ResizeScene(800,600)",
    "InitScene",
};

// In reverse order of making, the display and the cursor untouched.
const std::vector<std::string> ClosingCalls = {
    "SDL_GL_MakeCurrent(window,null)", "SDL_GL_DeleteContext(context)", "SDL_RemoveTimer",
    "SDL_DestroyWindow(window)",       "SDL_QuitSubSystem(0x21)",
};

TEST_F(RenderWindow, OpensInTheDemosOrderAndClosesInReverse) {
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));

    EXPECT_THAT(sdl->calls, ElementsAreArray(OpeningCalls));
    // A double-buffered RGB format of 8 bits a channel for 32 colour bits, no
    // alpha, 16 depth bits and a stencil bit.
    EXPECT_THAT(sdl->asked,
                ElementsAre(std::pair{SDL_GL_RED_SIZE, 8}, std::pair{SDL_GL_GREEN_SIZE, 8},
                            std::pair{SDL_GL_BLUE_SIZE, 8}, std::pair{SDL_GL_ALPHA_SIZE, 0},
                            std::pair{SDL_GL_DOUBLEBUFFER, 1}, std::pair{SDL_GL_DEPTH_SIZE, 16},
                            std::pair{SDL_GL_STENCIL_SIZE, 1}));
    EXPECT_EQ(sdlShell.window, sdl->window);
    EXPECT_EQ(sdlShell.glContext, sdl->context);
    EXPECT_NE(sdlShell.tickTimer, 0);
    EXPECT_THAT(capturedMessages, IsEmpty());
    sdl->calls.clear();

    CloseRenderWindow(false);

    EXPECT_THAT(sdl->calls, ElementsAreArray(ClosingCalls));
    EXPECT_EQ(sdlShell.tickTimer, 0);
    EXPECT_THAT(capturedMessages, IsEmpty());
}

// The window manager's frame is taken off the inside, so that the outside
// comes to the size asked for; with no frame told, nothing is changed.
struct FrameCase {
    const char* name;
    bool told;
    int top, left, bottom, right;
    const char* sizeSet; // nullptr: none
};

TEST_F(RenderWindow, TheOuterSizeIsFittedToTheFrame) {
    const FrameCase cases[] = {
        {"a frame", true, 30, 1, 2, 4, "SDL_SetWindowSize(window,795,568)"},
        {"a caption only", true, 20, 0, 0, 0, "SDL_SetWindowSize(window,800,580)"},
        {"no frame", true, 0, 0, 0, 0, nullptr},
        {"no window manager", false, 9, 9, 9, 9, nullptr},
    };
    for (const FrameCase& frame : cases) {
        SCOPED_TRACE(frame.name);
        Record();
        sdl->bordersTold = frame.told;
        sdl->top = frame.top;
        sdl->left = frame.left;
        sdl->bottom = frame.bottom;
        sdl->right = frame.right;

        ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));

        std::vector<std::string> sized;
        for (const std::string& call : sdl->calls)
            if (call.rfind("SDL_SetWindowSize", 0) == 0)
                sized.push_back(call);
        if (frame.sizeSet == nullptr)
            EXPECT_THAT(sized, IsEmpty());
        else
            EXPECT_THAT(sized, ElementsAre(frame.sizeSet));
        // The projection still comes after, for the size asked for.
        EXPECT_EQ(sdl->calls.at(sdl->calls.size() - 2), "ResizeScene(800,600)");
        CloseRenderWindow(false);
    }
}

SDL_Event Exposed() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    return event;
}

std::vector<std::string> SizesSet(const std::vector<std::string>& calls) {
    std::vector<std::string> sized;
    for (const std::string& call : calls)
        if (call.rfind("SDL_SetWindowSize", 0) == 0)
            sized.push_back(call);
    return sized;
}

// A frame told only after the window is shown (as openbox tells it) is
// taken off at the next window event, once; told after the first tick, it
// is left alone (the user may have sized the window by then).
TEST_F(RenderWindow, AFrameToldLateIsTakenOffUntilTheFirstTick) {
    for (const bool beforeTick : {true, false}) {
        SCOPED_TRACE(beforeTick ? "told before the tick" : "told after the tick");
        Record();
        sdl->top = sdl->left = sdl->bottom = sdl->right = 0;
        ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));
        HandleWindowEvent(Exposed());
        if (!beforeTick)
            HandleWindowEvent(MakeTickEvent(TickTimerId));
        sdl->top = 24;
        sdl->left = 3;
        sdl->bottom = 5;
        sdl->right = 7;
        HandleWindowEvent(Exposed());
        HandleWindowEvent(Exposed());
        if (beforeTick)
            EXPECT_THAT(SizesSet(sdl->calls), ElementsAre("SDL_SetWindowSize(window,790,571)"));
        else
            EXPECT_THAT(SizesSet(sdl->calls), IsEmpty());
        CloseRenderWindow(false);
    }
}

// On a screen smaller than the window, the window comes to the screen's
// usable size, outside; the scene's first projection is for that size.
struct ScreenCase {
    const char* name;
    bool told;
    int width, height;
    const char* made;
    const char* sizeSet;
    const char* projection;
};

TEST_F(RenderWindow, TheWindowFitsASmallerScreen) {
    const ScreenCase cases[] = {
        {"larger", true, 1280, 1024, "800,600", "SDL_SetWindowSize(window,790,571)",
         "ResizeScene(800,600)"},
        {"the same", true, 800, 600, "800,600", "SDL_SetWindowSize(window,790,571)",
         "ResizeScene(800,600)"},
        {"640 x 480", true, 640, 480, "640,480", "SDL_SetWindowSize(window,630,451)",
         "ResizeScene(640,480)"},
        {"narrow, a panel's height less", true, 600, 720, "600,600",
         "SDL_SetWindowSize(window,590,571)", "ResizeScene(600,600)"},
        {"unknown", false, 0, 0, "800,600", "SDL_SetWindowSize(window,790,571)",
         "ResizeScene(800,600)"},
    };
    for (const ScreenCase& screen : cases) {
        SCOPED_TRACE(screen.name);
        Record();
        sdl->screenTold = screen.told;
        sdl->screenWidth = screen.width;
        sdl->screenHeight = screen.height;

        ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));

        std::vector<std::string> sizes;
        for (const std::string& call : sdl->calls)
            if (call.rfind("SDL_CreateWindow", 0) == 0 || call.rfind("SDL_SetWindowSize", 0) == 0 ||
                call.rfind("ResizeScene", 0) == 0)
                sizes.push_back(call);
        EXPECT_THAT(sizes,
                    ElementsAre("SDL_CreateWindow(Quorrelin by Orbelund,undefined,undefined," +
                                    std::string(screen.made) + ",0x2A)",
                                screen.sizeSet, screen.projection));
        CloseRenderWindow(false);
    }
}

// What the context reports decides: a back buffer, 16 depth bits or more and
// a stencil bit or more, as the drawing needs; else all is released before
// the message.
struct FormatCase {
    int doubleBuffer, depthBits, stencilBits;
    bool taken;
};

TEST_F(RenderWindow, ThePixelFormatIsTakenOrRefusedByItsBuffers) {
    const FormatCase cases[] = {
        {1, 16, 1, true}, {1, 24, 8, true},  {1, 32, 1, true},  {1, 15, 8, false},
        {1, 0, 8, false}, {1, 24, 0, false}, {0, 24, 8, false}, {0, 16, 1, false},
    };
    for (const FormatCase& format : cases) {
        SCOPED_TRACE(testing::Message() << "double " << format.doubleBuffer << ", depth "
                                        << format.depthBits << ", stencil " << format.stencilBits);
        Record();
        sdl->doubleBuffer = format.doubleBuffer;
        sdl->depthBits = format.depthBits;
        sdl->stencilBits = format.stencilBits;

        const bool opened = OpenRenderWindow(800, 600, false, 32);

        EXPECT_EQ(opened, format.taken);
        if (opened) {
            EXPECT_THAT(sdl->calls, ElementsAreArray(OpeningCalls));
            CloseRenderWindow(false);
            continue;
        }
        // What was asked for, and what the display gave.
        const std::string refusal = Text(
            MessageId::NoSuitableFormat,
            MessageText(format.doubleBuffer != 0 ? MessageId::BackBuffer : MessageId::NoBackBuffer),
            format.depthBits, format.stencilBits);
        std::vector<std::string> expected(OpeningCalls.begin(), OpeningCalls.begin() + 6);
        expected.insert(expected.end(),
                        {"SDL_GL_MakeCurrent(window,null)", "SDL_GL_DeleteContext(context)",
                         "SDL_DestroyWindow(window)", "SDL_QuitSubSystem(0x21)",
                         "box(" + refusal + ")"});
        EXPECT_THAT(sdl->calls, ElementsAreArray(expected));
        EXPECT_THAT(capturedMessages, ElementsAre(CapturedMessage{refusal, "Error", ErrorBox}));
        EXPECT_EQ(sdlShell.tickTimer, 0);
    }
}

// The scene is set up with the picture main chose.
TEST_F(RenderWindow, TheSceneGetsThePictureChosenBeforeTheWindowOpened) {
    sdlShell.picturePath = "/srv/pictures/sky.bmp";
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));
    EXPECT_EQ(fakeScene.picture, "/srv/pictures/sky.bmp");
    CloseRenderWindow(false);
}

// Each failure releases what was made, in reverse order, before its message.
struct OpenFailure {
    const char* failing;
    std::string message;
    std::vector<std::string> afterFailure;
};

TEST_F(RenderWindow, EachFailureReleasesWhatWasMadeBeforeItsMessage) {
    const OpenFailure failures[] = {
        {"SDL_InitSubSystem",
         Text(MessageId::VideoDriverNotStarted, "dummy", "played failure"),
         {}},
        {"SDL_CreateWindow",
         Text(MessageId::SdlReason, MessageText(MessageId::WindowNotCreated), "played failure"),
         {"SDL_GL_MakeCurrent(null,null)", "SDL_QuitSubSystem(0x21)"}},
        {"SDL_GL_CreateContext",
         Text(MessageId::SdlReason, MessageText(MessageId::ContextNotCreated), "played failure"),
         {"SDL_GL_MakeCurrent(window,null)", "SDL_DestroyWindow(window)",
          "SDL_QuitSubSystem(0x21)"}},
        {"SDL_GL_MakeCurrent",
         Text(MessageId::SdlReason, MessageText(MessageId::ContextNotCurrent), "played failure"),
         {"SDL_GL_MakeCurrent(window,null)", "SDL_GL_DeleteContext(context)",
          "SDL_DestroyWindow(window)", "SDL_QuitSubSystem(0x21)"}},
    };
    for (const OpenFailure& failure : failures) {
        SCOPED_TRACE(failure.failing);
        Record();
        sdl->failing = failure.failing;

        EXPECT_FALSE(OpenRenderWindow(800, 600, false, 32));

        // Up to the failing call, as on the way in; then the releases.
        std::vector<std::string> expected;
        for (const std::string& call : OpeningCalls) {
            expected.push_back(call);
            if (call.rfind(failure.failing, 0) == 0)
                break;
        }
        expected.insert(expected.end(), failure.afterFailure.begin(), failure.afterFailure.end());
        expected.push_back(std::string("box(") + failure.message + ")");
        EXPECT_THAT(sdl->calls, ElementsAreArray(expected));
        EXPECT_THAT(capturedMessages,
                    ElementsAre(CapturedMessage{failure.message, "Error", ErrorBox}));
        EXPECT_EQ(fakeScene.initCalls, 0);
        SDL_Quit();
    }
}

// The loop's own window: 800 by 600, windowed, 32 colour bits; each frame
// presented in it; closed in reverse order once Escape has been seen.
TEST_F(RenderWindow, TheLoopOpensTheDemosWindowAndClosesItAtTheEnd) {
    fakeScene.onDraw = [] {
        if (fakeScene.framesDrawn == 1) {
            SDL_Event escape{};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&escape);
        }
    };

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_FALSE(windowOpenFailed);
    EXPECT_EQ(fakeScene.framesDrawn, 2);
    // Fitting the outer size changed the inside, and the loop hands that
    // change to the scene before its first frame.
    std::vector<std::string> expected = OpeningCalls;
    expected.insert(expected.end(), {"ResizeScene(790,571)", "SDL_GL_SwapWindow(window)",
                                     "SDL_GL_SwapWindow(window)"});
    expected.insert(expected.end(), ClosingCalls.begin(), ClosingCalls.end());
    EXPECT_THAT(sdl->calls, ElementsAreArray(expected));
    EXPECT_EQ(sdl->asked.at(SDL_GL_RED_SIZE), 8);
}

// SDL's box stands for the Windows one: no owner, the same caption and
// text, the stop icon where Windows shows one and the plain information
// kind where it shows none (SDL has no box without an icon).
TEST_F(RenderWindow, BoxesHaveNoOwnerAndTheIconOfTheirKind) {
    // With the window open, which the boxes must still not belong to.
    ASSERT_TRUE(OpenRenderWindow(800, 600, false, 32));
    testing::internal::CaptureStderr();
    ShowMessageSdl("Unable to create window!", "Error", MessageOk | MessageIconError);
    ShowMessageSdl("Unable to load background.bmp", "Loading Textures", MessageOk);
    ShowMessageSdl("Error reading palette", "BMP Unit", MessageOk);
    ShowFatalMessageSdl("\r\nRunError #203 at 0040A1B2\r\n", "Error!",
                        MessageTaskModal | MessageIconError);
    testing::internal::GetCapturedStderr();

    EXPECT_THAT(sdl->boxes,
                ElementsAre(ShownSdlBox{0x10, "Error", "Unable to create window!", false}, // ERROR
                            ShownSdlBox{0x40, "Loading Textures", "Unable to load background.bmp",
                                        false}, // INFORMATION
                            ShownSdlBox{0x40, "BMP Unit", "Error reading palette", false},
                            // Laid out for the box (box_text.h): its lines as SDL breaks them.
                            ShownSdlBox{0x10, "Error!", "\nRunError #203 at 0040A1B2\n", false}));

    // Inside the fault handler (its signal blocked) the line alone.
    sigset_t segv, old;
    sigemptyset(&segv);
    sigaddset(&segv, SIGSEGV);
    sigprocmask(SIG_BLOCK, &segv, &old);
    testing::internal::CaptureStderr();
    ShowFatalMessageSdl("\r\nRunError #216 at 00401000\r\n", "Error!",
                        MessageTaskModal | MessageIconError);
    testing::internal::GetCapturedStderr();
    sigprocmask(SIG_SETMASK, &old, nullptr);
    EXPECT_EQ(sdl->boxes.size(), 4u);
    CloseRenderWindow(false);
}

} // namespace
