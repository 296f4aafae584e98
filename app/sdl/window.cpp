// The render window of the SDL shell: an SDL window with a double-buffered
// RGBA GL context that has depth and stencil bits, the one-second tick, the
// scene set up in it; and the shell's message boxes.
#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "core/platform.h"
#include "render/scene.h"

#include <csignal>
#include <initializer_list>

SDL_Window* renderWindow;
SDL_GLContext renderGlContext;
SDL_TimerID tickTimer;

namespace {

void ShowShellError(const char* text) {
    platform.showMessage(text, "Error", MessageOk | MessageIconError);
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
bool PixelFormatSuitable() {
    int doubleBuffer = 0, depthBits = 0, stencilBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    return doubleBuffer != 0 && depthBits >= 16 && stencilBits >= 1;
}

// The fullscreen mode's display switch; false when no such mode exists.
bool DisplayModeAvailable(int32_t width, int32_t height) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr;
}

// SDL sizes the inside of a window, Windows the outside. Once the window
// manager has told the frame's size, shrink the inside so that the frame
// comes to the size asked for. Without a window manager there is no frame.
void FitOuterSize(int32_t width, int32_t height) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(renderWindow, &top, &left, &bottom, &right) != 0)
        return;
    if (top + left + bottom + right == 0)
        return;
    SDL_SetWindowSize(renderWindow, width - left - right, height - top - bottom);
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

} // namespace

bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits) {
    // The close box only asks; the window procedure turns that into the quit
    // event, as WM_CLOSE does on Windows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL's video stands where the window class stands on Windows: made
    // first, released last, and nothing to release when it fails.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        ShowShellError("Failed to register the window class!");
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);

    if (fullscreen && !DisplayModeAvailable(width, height)) {
        ShowShellError("Unable to switch to fullscreen!");
        fullscreen = false;
    }

    AskForPixelFormat(colourBits);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
    const char* failure = nullptr;
    renderGlContext = nullptr;
    renderWindow = SDL_CreateWindow(WindowTitle, 0, 0, width, height, flags);
    if (renderWindow == nullptr) {
        failure = "Unable to create window!";
    } else {
        renderGlContext = SDL_GL_CreateContext(renderWindow);
        if (renderGlContext == nullptr)
            failure = "Unable to create an OpenGL rendering context";
        else if (SDL_GL_MakeCurrent(renderWindow, renderGlContext) != 0)
            failure = "Unable to activate OpenGL rendering context";
        else if (!PixelFormatSuitable())
            failure = "Unable to find a suitable pixel format";
    }
    if (failure != nullptr) {
        CloseRenderWindow(fullscreen);
        ShowShellError(failure);
        return false;
    }

    StartTickTimer();
    SDL_ShowWindow(renderWindow);
    SDL_RaiseWindow(renderWindow);
    if (!fullscreen)
        FitOuterSize(width, height);
    // Last, with the context current: the projection is set for the size
    // asked for until the next size change arrives.
    ResizeScene(width, height);
    InitScene();
    return true;
}

void CloseRenderWindow(bool fullscreen) {
    if (fullscreen) {
        if (renderWindow != nullptr)
            SDL_SetWindowFullscreen(renderWindow, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (SDL_GL_MakeCurrent(renderWindow, nullptr) != 0)
        ShowShellError("Release of DC and RC failed!");
    // SDL says nothing of failed releases below, so there is nothing to show.
    if (renderGlContext != nullptr)
        SDL_GL_DeleteContext(renderGlContext);
    StopTickTimer();
    if (renderWindow != nullptr)
        SDL_DestroyWindow(renderWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

void ShowMessageSdl(const char* text, const char* caption, unsigned type) {
    DefaultPlatform().showMessage(text, caption, type);
    // No owner window, as on Windows. Without a display the box cannot be
    // shown, and the line on standard error is all there is.
    SDL_ShowSimpleMessageBox(BoxFlags(type), caption, text, nullptr);
}

void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type) {
    DefaultPlatform().showFatalMessage(text, caption, type);
    if (!InFaultHandler())
        SDL_ShowSimpleMessageBox(BoxFlags(type), caption, text, nullptr);
}
