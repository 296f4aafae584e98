// The render window of the SDL shell: an SDL window with a double-buffered
// RGBA GL context that has depth and stencil bits, the one-second tick, the
// scene set up in it.
#include "app/common/shell.h"
#include "app/sdl/display_errors.h"
#include "app/sdl/internal.h"
#include "app/sdl/library_lines.h"
#include "app/sdl/reporter.h"
#include "app/sdl/shell_state.h"
#include "app/sdl/video_failure.h"
#include "app/sdl/window_cover.h"
#include "app/sdl/window_icon.h"
#include "app/sdl/window_placement.h"
#include "render/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A failure's line: what could not be done, then SDL's reason, read at once
// (the releases after a failure may set errors of their own).
// The release's text has a buffer of its own: a failed opening releases
// before it shows its own.
char failureText[256];
char releaseText[256];

const char* Describe(MessageId what, char (&text)[256] = failureText) {
    FormatMessage(text, sizeof text, MessageId::SdlReason, MessageText(what), SDL_GetError());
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
    FormatMessage(failureText, sizeof failureText, MessageId::NoSuitableFormat,
                  MessageText(doubleBuffer != 0 ? MessageId::BackBuffer : MessageId::NoBackBuffer),
                  depthBits, stencilBits);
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
    if (SDL_GetWindowBordersSize(sdlShell.window, &top, &left, &bottom, &right) != 0)
        return true;
    if (top + left + bottom + right == 0)
        return false;
    SDL_SetWindowSize(sdlShell.window, width - left - right, height - top - bottom);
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
    SDL_SetWindowIcon(sdlShell.window, icon);
    SDL_FreeSurface(icon);
}

} // namespace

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
    // What the display's own library says of a refused connection (libxcb's
    // "Authorization required, ...", libwayland's "XDG_RUNTIME_DIR is
    // invalid") is the real reason: it goes into our line, beside SDL's.
    KeepLibraryLines(KeptLines::StreamAndDescriptor);
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
    char told[200];
    ReleaseLibraryLines(told, sizeof told, videoStarted ? "\n" : "; ");
    if (!videoStarted) {
        char reason[sizeof told + 100];
        std::snprintf(reason, sizeof reason, told[0] != '\0' ? "%s; %s" : "%s", SDL_GetError(),
                      told);
        // The drivers tried: the user's, or ours.
        DescribeVideoFailure({SDL_GetHint(SDL_HINT_VIDEODRIVER), Environment("DISPLAY"),
                              Environment("WAYLAND_DISPLAY")},
                             reason, failureText);
        ReportShellError(failureText);
        return false;
    }
    WriteToStandardError(told);
    SDL_ShowCursor(SDL_DISABLE);

    if (fullscreen && !DisplayModeAvailable(width, height)) {
        FormatMessage(failureText, sizeof failureText, MessageId::NoFullscreenMode, width, height);
        ReportShellError(failureText);
        fullscreen = false;
    }

    if (!fullscreen)
        FitToScreen(width, height);
    AskForPixelFormat(colourBits);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
    const char* failure = nullptr;
    sdlShell.glContext = nullptr;
    KeepDisplayRefusals();
    KeepLibraryLines(KeptLines::Stream);
    // Where the window manager puts it, as it does any new window: three
    // pictures opened at once are three windows side by side, not one
    // exactly over another at the corner.
    sdlShell.window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (sdlShell.window == nullptr) {
        failure = Describe(MessageId::WindowNotCreated);
    } else {
        sdlShell.glContext = SDL_GL_CreateContext(sdlShell.window);
        if (sdlShell.glContext == nullptr)
            failure = Describe(MessageId::ContextNotCreated);
        else if (SDL_GL_MakeCurrent(sdlShell.window, sdlShell.glContext) != 0)
            failure = Describe(MessageId::ContextNotCurrent);
        else if (!PixelFormatSuitable())
            failure = failureText;
    }
    // SDL's GL asks the server on its own (a context to read the extensions
    // from) and does not look at what it refused.
    const char* refusal = TakeDisplayRefusal(sdlShell.window);
    if (failure == nullptr && refusal != nullptr) {
        FormatMessage(failureText, sizeof failureText, MessageId::ContextRefused, refusal);
        failure = failureText;
    }
    // The driver's own lines belong to the failure's, or go out as ours.
    char driverText[256];
    ReleaseLibraryLines(driverText, sizeof driverText, failure != nullptr ? "; " : "\n");
    if (failure == nullptr)
        WriteToStandardError(driverText);
    if (failure != nullptr) {
        char shown[sizeof failureText + sizeof driverText + 4];
        std::snprintf(shown, sizeof shown, driverText[0] != '\0' ? "%s (%s)" : "%s", failure,
                      driverText);
        CloseRenderWindow(fullscreen);
        ReportShellError(shown);
        return false;
    }

    StartTickTimer();
    SetWindowIcon();
    WatchWindowCover(sdlShell.window);
    LeavePlacementToWindowManager(sdlShell.window);
    SDL_ShowWindow(sdlShell.window);
    SDL_RaiseWindow(sdlShell.window);
    outerSizePending = !fullscreen && !FitOuterSize(width, height);
    pendingWidth = width;
    pendingHeight = height;
    // Last, with the context current: the projection is set for the size
    // asked for (fitted to the screen) until the next size change arrives.
    ResizeScene(width, height);
    InitScene(sdlShell.picturePath);
    return true;
}

void FitPendingOuterSize(bool lastTry) {
    if (outerSizePending)
        outerSizePending = !FitOuterSize(pendingWidth, pendingHeight) && !lastTry;
}

void CloseRenderWindow(bool fullscreen) {
    if (fullscreen) {
        if (sdlShell.window != nullptr)
            SDL_SetWindowFullscreen(sdlShell.window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    outerSizePending = false;
    if (SDL_GL_MakeCurrent(sdlShell.window, nullptr) != 0)
        ReportShellError(Describe(MessageId::ContextNotReleased, releaseText));
    // SDL says nothing of failed releases below, so there is nothing to show.
    if (sdlShell.glContext != nullptr)
        SDL_GL_DeleteContext(sdlShell.glContext);
    StopTickTimer();
    if (sdlShell.window != nullptr)
        SDL_DestroyWindow(sdlShell.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}
