// The render window of the SDL shell: an SDL window with a double-buffered
// RGBA GL context that has depth and stencil bits, the one-second tick, the
// scene set up in it; and the shell's message boxes.
#include "app/common/shell.h"
#include "app/sdl/box_text.h"
#include "app/sdl/display_errors.h"
#include "app/sdl/driver_messages.h"
#include "app/sdl/internal.h"
#include "app/sdl/window_cover.h"
#include "app/sdl/window_icon.h"
#include "app/sdl/window_placement.h"
#include "core/platform.h"
#include "render/scene.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

SDL_Window* renderWindow;
SDL_GLContext renderGlContext;
SDL_TimerID tickTimer;
const char* picturePath = "";

namespace {

void ShowShellError(const char* text) {
    platform.showMessage(text, "Error", MessageOk | MessageIconError);
}

// A failure's line: what could not be done, then SDL's reason, read at once
// (the releases after a failure may set errors of their own).
// The release's text has a buffer of its own: a failed opening releases
// before it shows its own.
char failureText[256];
char releaseText[256];

const char* Describe(const char* what, char (&text)[256] = failureText) {
    std::snprintf(text, sizeof text, "%s (SDL: %s)", what, SDL_GetError());
    return text;
}

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Unless the user names drivers, only those of a window system: otherwise
// SDL falls back to its offscreen driver where no display is reachable, and
// what fails is a pixel format instead of the display.
void ChooseVideoDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr)
        return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                Environment("WAYLAND_DISPLAY") != nullptr ? "x11,wayland" : "x11");
}

void AskForPixelFormat(int32_t colourBits) {
    // Windows is asked for the colour depth as a whole; GLX wants it per
    // channel. No alpha channel, as on Windows.
    int channelBits = colourBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The drawing needs a back buffer, a depth buffer and a stencil bit; SDL
// picks the nearest format it can, so look at what it gave.
// The refusal, naming what was given, in failureText.
bool PixelFormatSuitable() {
    int doubleBuffer = 0, depthBits = 0, stencilBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    if (doubleBuffer != 0 && depthBits >= 16 && stencilBits >= 1)
        return true;
    std::snprintf(failureText, sizeof failureText,
                  "The display offers no OpenGL format with a back buffer, 16 depth bits and "
                  "a stencil bit (given: %s, %d depth bits, %d stencil bits)",
                  doubleBuffer != 0 ? "a back buffer" : "no back buffer", depthBits, stencilBits);
    return false;
}

// The fullscreen mode's display switch; false when no such mode exists.
bool DisplayModeAvailable(int32_t width, int32_t height) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr;
}

// A window no larger than what the screen offers (its usable part, less the
// panels where the window manager says so): on a 640 x 480 screen the whole
// window shows, frame and all once FitOuterSize has taken the frame off.
// Unknown, the size stays.
void FitToScreen(int32_t& width, int32_t& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
}

// SDL sizes the inside of a window, Windows the outside. Once the window
// manager has told the frame's size, shrink the inside so that the frame
// comes to the size asked for. Without a window manager there is no frame.
// True once done (or when SDL cannot tell a frame at all).
bool FitOuterSize(int32_t width, int32_t height) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(renderWindow, &top, &left, &bottom, &right) != 0)
        return true;
    if (top + left + bottom + right == 0)
        return false;
    SDL_SetWindowSize(renderWindow, width - left - right, height - top - bottom);
    return true;
}

// A window manager may tell the frame only after the window is shown
// (openbox does): the outer size still to come, tried again as events
// arrive until the first tick.
bool outerSizePending;
int32_t pendingWidth, pendingHeight;

// The icon task bars and switchers show. The surface only borrows the
// pixels; SDL copies them into the window's property.
void SetWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(windowIconPixels), WindowIconSize, WindowIconSize, 32,
        WindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    // Without memory for it the window goes without, as before.
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(renderWindow, icon);
    SDL_FreeSurface(icon);
}

uint32_t BoxFlags(unsigned type) {
    // SDL has no box without an icon; the plain "information" kind is the
    // nearest to MB_OK alone.
    return (type & MessageIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
}

// The fault handler runs with its own signal blocked (no SA_NODEFER), and
// nothing else in the program blocks these. sigprocmask and sigismember
// are safe in a signal handler.
bool InFaultHandler() {
    sigset_t blocked;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0)
        return true;
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        if (sigismember(&blocked, signalNumber) == 1)
            return true;
    }
    return false;
}

void WriteAll(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, bytes, length);
        if (written <= 0)
            return;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

} // namespace

void DescribeVideoFailure(const VideoEnvironment& environment, const char* reason,
                          char (&text)[256]) {
    const char* driver = environment.videoDriver;
    const char* display = environment.display;
    const char* wayland = environment.waylandDisplay;
    if (driver != nullptr && std::strstr(driver, "x11") == nullptr &&
        std::strstr(driver, "wayland") == nullptr)
        std::snprintf(text, sizeof text,
                      "SDL cannot start the video driver \"%.64s\" named by SDL_VIDEODRIVER "
                      "(SDL: %.100s)",
                      driver, reason);
    else if (display == nullptr && wayland == nullptr)
        std::snprintf(text, sizeof text,
                      "No display is reachable: DISPLAY is not set (SDL: %.100s)", reason);
    else if (wayland == nullptr)
        std::snprintf(text, sizeof text,
                      "Cannot reach the display \"%.64s\" named by DISPLAY (SDL: %.100s)", display,
                      reason);
    else if (display == nullptr)
        std::snprintf(text, sizeof text,
                      "Cannot reach the Wayland display \"%.64s\" named by WAYLAND_DISPLAY "
                      "(SDL: %.100s)",
                      wayland, reason);
    else if (std::snprintf(text, sizeof text,
                           "Cannot reach the display \"%.48s\" nor the Wayland display \"%.48s\" "
                           "(SDL: %.100s)",
                           display, wayland, reason) < 0)
        // Cut to fit is meant (GCC warns where the result goes unread); no
        // text at all only on an encoding error.
        text[0] = '\0';
}

bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits) {
    // The close box only asks; the window procedure turns that into the quit
    // event, as WM_CLOSE does on Windows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Mesa's loader writes its own "libGL error:" lines, also for a driver
    // it then does without; whether the GL serves is ours to say, in our
    // line. Quiet unless the user asks otherwise (LIBGL_DEBUG=verbose).
    setenv("LIBGL_DEBUG", "quiet", 0);
    InstallDisplayErrorHandlers();
    // SDL's video stands where the window class stands on Windows: made
    // first, released last, and nothing to release when it fails.
    ChooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        // The drivers tried: the user's, or ours.
        DescribeVideoFailure({SDL_GetHint(SDL_HINT_VIDEODRIVER), Environment("DISPLAY"),
                              Environment("WAYLAND_DISPLAY")},
                             SDL_GetError(), failureText);
        ShowShellError(failureText);
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);

    if (fullscreen && !DisplayModeAvailable(width, height)) {
        std::snprintf(failureText, sizeof failureText,
                      "The display has no %d x %d mode for fullscreen; a window instead", width,
                      height);
        ShowShellError(failureText);
        fullscreen = false;
    }

    if (!fullscreen)
        FitToScreen(width, height);
    AskForPixelFormat(colourBits);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
    const char* failure = nullptr;
    renderGlContext = nullptr;
    KeepDisplayRefusals();
    KeepDriverMessages();
    // Where the window manager puts it, as it does any new window: three
    // pictures opened at once are three windows side by side, not one
    // exactly over another at the corner.
    renderWindow = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, flags);
    if (renderWindow == nullptr) {
        failure = Describe("Unable to create an OpenGL window");
    } else {
        renderGlContext = SDL_GL_CreateContext(renderWindow);
        if (renderGlContext == nullptr)
            failure = Describe("Unable to create an OpenGL context");
        else if (SDL_GL_MakeCurrent(renderWindow, renderGlContext) != 0)
            failure = Describe("Unable to make the OpenGL context current");
        else if (!PixelFormatSuitable())
            failure = failureText;
    }
    // SDL's GL asks the server on its own (a context to read the extensions
    // from) and does not look at what it refused.
    const char* refusal = TakeDisplayRefusal(renderWindow);
    if (failure == nullptr && refusal != nullptr) {
        std::snprintf(failureText, sizeof failureText, "Unable to create an OpenGL context (%s)",
                      refusal);
        failure = failureText;
    }
    // The driver's own lines belong to the failure's, or go out as ours.
    char driverText[256];
    ReleaseDriverMessages(failure != nullptr, driverText, sizeof driverText);
    if (failure != nullptr) {
        char shown[sizeof failureText + sizeof driverText + 4];
        std::snprintf(shown, sizeof shown, driverText[0] != '\0' ? "%s (%s)" : "%s", failure,
                      driverText);
        CloseRenderWindow(fullscreen);
        ShowShellError(shown);
        return false;
    }

    StartTickTimer();
    SetWindowIcon();
    WatchWindowCover(renderWindow);
    LeavePlacementToWindowManager(renderWindow);
    SDL_ShowWindow(renderWindow);
    SDL_RaiseWindow(renderWindow);
    outerSizePending = !fullscreen && !FitOuterSize(width, height);
    pendingWidth = width;
    pendingHeight = height;
    // Last, with the context current: the projection is set for the size
    // asked for (fitted to the screen) until the next size change arrives.
    ResizeScene(width, height);
    InitScene(picturePath);
    return true;
}

void FitPendingOuterSize(bool lastTry) {
    if (outerSizePending)
        outerSizePending = !FitOuterSize(pendingWidth, pendingHeight) && !lastTry;
}

void CloseRenderWindow(bool fullscreen) {
    if (fullscreen) {
        if (renderWindow != nullptr)
            SDL_SetWindowFullscreen(renderWindow, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    outerSizePending = false;
    if (SDL_GL_MakeCurrent(renderWindow, nullptr) != 0)
        ShowShellError(Describe("Unable to release the OpenGL context", releaseText));
    // SDL says nothing of failed releases below, so there is nothing to show.
    if (renderGlContext != nullptr)
        SDL_GL_DeleteContext(renderGlContext);
    StopTickTimer();
    if (renderWindow != nullptr)
        SDL_DestroyWindow(renderWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

void WriteToStandardError(const char* text) {
    // Each line of the text on a line of its own, named by the program; the
    // box's caption stays in the box. Only write(2): the fatal report may
    // come from a signal handler.
    static const char prefix[] = "quorrelin: ";
    while (*text != '\0') {
        size_t length = std::strcspn(text, "\r\n");
        if (length > 0) {
            WriteAll(prefix, sizeof prefix - 1);
            WriteAll(text, length);
            WriteAll("\n", 1);
        }
        text += length;
        text += std::strspn(text, "\r\n");
    }
}

void ShowBoxSdl(const char* text, const char* caption, unsigned type) {
    // SDL's box is as wide as its longest line: wrapped and shortened here
    // so that it fits the screen. Static: the out-of-memory report comes here.
    static char fitted[BoxTextBytes];
    FitBoxText(text, fitted);
    // No owner window, as on Windows. Without a display the box cannot be
    // shown, and the line on standard error is all there is.
    SDL_ShowSimpleMessageBox(BoxFlags(type), caption, fitted, nullptr);
}

void ShowMessageSdl(const char* text, const char* caption, unsigned type) {
    WriteToStandardError(text);
    ShowBoxSdl(text, caption, type);
}

void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type) {
    WriteToStandardError(text);
    if (!InFaultHandler())
        ShowBoxSdl(text, caption, type);
}
