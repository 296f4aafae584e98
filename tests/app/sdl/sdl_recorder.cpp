/*
 * Puts a layer between the shell and SDL: each wrapper looks at the started flag, writes its call
 * into the one shared recorder, and then either plays an answer or hands the call to SDL's own
 * function, found by name at run time. Played failures are armed by name in the recorder and used
 * up by the call that meets them. The window is a real one made without GL, while the context is
 * only an address, so the GL calls on it have to end here. StartSdlRecorder comes before the code
 * under test, since it clears everything noted so far.
 */
#include "tests/app/sdl/sdl_recorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

SdlRecorder recorder;
bool started = false;
// Stands for the GL context: the dummy driver cannot make one.
int playedContext;

// SDL's own function of this name, the next definition after ours.
void* Sdl(const char* name) {
    // RTLD_NEXT starts the search after the object that holds this code. Calling the SDL function
    // by its plain name would land in the wrapper again and recurse without end.
    void* function = dlsym(RTLD_NEXT, name);
    if (function == nullptr) {
        std::fprintf(stderr, "no SDL function %s\n", name);
        std::abort();
    }
    return function;
}
// The type comes from SDL.h's declaration and the string from the same word, so the two cannot
// differ: SDL_OWN(SDL_ShowCursor) looks up "SDL_ShowCursor" and calls it as int(int).
#define SDL_OWN(name) reinterpret_cast<decltype(&name)>(Sdl(#name))

void Note(const std::string& call) {
    recorder.calls.push_back(call);
}

// Clears the name once it matches, so a second call of the same function succeeds. Only the
// wrappers of SDL_InitSubSystem, SDL_CreateWindow, SDL_GL_CreateContext and SDL_GL_MakeCurrent
// ask; any other name stays armed without effect.
bool Failing(const char* name) {
    if (recorder.failing != name)
        return false;
    recorder.failing.clear();
    return true;
}

// Null is tested first because recorder.window is itself null until a window is made; the other
// order would name a null argument "window".
std::string Window(SDL_Window* window) {
    return window == nullptr ? "null" : window == recorder.window ? "window" : "other";
}

std::string Context(SDL_GLContext context) {
    return context == nullptr ? "null" : context == recorder.context ? "context" : "other";
}

std::string Hex(Uint32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// SDL keeps a display index in the low 16 bits of these special positions. The macros look at the
// high bits only, so "undefined" and "centered" read the same for any display.
std::string Position(int position) {
    return SDL_WINDOWPOS_ISUNDEFINED(position)  ? "undefined"
           : SDL_WINDOWPOS_ISCENTERED(position) ? "centered"
                                                : std::to_string(position);
}

} // namespace

std::vector<std::string> SdlRecorder::Names() const {
    std::vector<std::string> names;
    // A call noted without arguments, such as SDL_RemoveTimer, has no parenthesis: find gives npos
    // and substr keeps the whole name.
    for (const std::string& call : calls)
        names.push_back(call.substr(0, call.find('(')));
    return names;
}

SdlRecorder& StartSdlRecorder() {
    recorder = SdlRecorder{};
    started = true;
    return recorder;
}

// Leaves the recorder as it is, so a test can still read the calls after stopping.
void StopSdlRecorder() {
    started = false;
}

void NoteAmongSdlCalls(const std::string& call) {
    Note(call);
}

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
    if (started) {
        Note("SDL_InitSubSystem(" + Hex(flags) + ")");
        // A played failure returns before SDL's own function runs, so the subsystem is not
        // started. SDL_SetError returns -1, SDL's usual sign of failure.
        if (Failing("SDL_InitSubSystem"))
            return SDL_SetError("played failure");
    }
    return SDL_OWN(SDL_InitSubSystem)(flags);
}

void SDL_QuitSubSystem(Uint32 flags) {
    if (started)
        Note("SDL_QuitSubSystem(" + Hex(flags) + ")");
    SDL_OWN(SDL_QuitSubSystem)(flags);
}

int SDL_ShowCursor(int toggle) {
    if (started)
        Note("SDL_ShowCursor(" + std::to_string(toggle) + ")");
    return SDL_OWN(SDL_ShowCursor)(toggle);
}

// Kept by attribute and not in calls, so a test can check the values without fixing the order in
// which they are set.
int SDL_GL_SetAttribute(SDL_GLattr attribute, int value) {
    if (started)
        recorder.asked[attribute] = value;
    return SDL_OWN(SDL_GL_SetAttribute)(attribute, value);
}

int SDL_GL_GetAttribute(SDL_GLattr attribute, int* value) {
    if (!started)
        return SDL_OWN(SDL_GL_GetAttribute)(attribute, value);
    // Not written down: in what order the format is looked at is the shell's own.
    switch (attribute) {
    case SDL_GL_DOUBLEBUFFER:
        *value = recorder.doubleBuffer;
        return 0;
    case SDL_GL_DEPTH_SIZE:
        *value = recorder.depthBits;
        return 0;
    case SDL_GL_STENCIL_SIZE:
        *value = recorder.stencilBits;
        return 0;
    default:
        return SDL_OWN(SDL_GL_GetAttribute)(attribute, value);
    }
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int width, int height, Uint32 flags) {
    if (!started)
        return SDL_OWN(SDL_CreateWindow)(title, x, y, width, height, flags);
    // Noted before the GL flag is taken off, so the record shows what the shell asked: 0xA (OpenGL
    // and hidden) is written down, while SDL gets 0x8.
    Note(std::string("SDL_CreateWindow(") + title + "," + Position(x) + "," + Position(y) + "," +
         std::to_string(width) + "," + std::to_string(height) + "," + Hex(flags) + ")");
    if (Failing("SDL_CreateWindow")) {
        SDL_SetError("played failure");
        return nullptr;
    }
    // The dummy driver makes the window without its GL.
    recorder.window = SDL_OWN(SDL_CreateWindow)(title, x, y, width, height,
                                                flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
    return recorder.window;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    if (!started)
        return SDL_OWN(SDL_GL_CreateContext)(window);
    Note("SDL_GL_CreateContext(" + Window(window) + ")");
    if (Failing("SDL_GL_CreateContext")) {
        SDL_SetError("played failure");
        return nullptr;
    }
    // Any address that is not null and belongs to nothing else will do, since it is only compared
    // and never read.
    recorder.context = &playedContext;
    return recorder.context;
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    // A null context, which releases the current one, is played too. Only a context not handed out
    // here goes on to SDL.
    if (!started || (context != nullptr && context != recorder.context))
        return SDL_OWN(SDL_GL_MakeCurrent)(window, context);
    Note("SDL_GL_MakeCurrent(" + Window(window) + "," + Context(context) + ")");
    return Failing("SDL_GL_MakeCurrent") ? SDL_SetError("played failure") : 0;
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
    if (!started || context != recorder.context) {
        SDL_OWN(SDL_GL_DeleteContext)(context);
        return;
    }
    Note("SDL_GL_DeleteContext(" + Context(context) + ")");
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    if (!started) {
        SDL_OWN(SDL_GL_SwapWindow)(window);
        return;
    }
    Note("SDL_GL_SwapWindow(" + Window(window) + ")");
}

void SDL_ShowWindow(SDL_Window* window) {
    if (started)
        Note("SDL_ShowWindow(" + Window(window) + ")");
    SDL_OWN(SDL_ShowWindow)(window);
}

void SDL_RaiseWindow(SDL_Window* window) {
    if (started)
        Note("SDL_RaiseWindow(" + Window(window) + ")");
    SDL_OWN(SDL_RaiseWindow)(window);
}

int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    if (!started)
        return SDL_OWN(SDL_GetDisplayUsableBounds)(displayIndex, rect);
    Note("SDL_GetDisplayUsableBounds(" + std::to_string(displayIndex) + ")");
    // SDL_Unsupported sets the error text and returns -1, and rect is left untouched, so the
    // caller must look at the result first.
    if (!recorder.screenTold)
        return SDL_Unsupported();
    *rect = SDL_Rect{0, 0, recorder.screenWidth, recorder.screenHeight};
    return 0;
}

// The out parameters run top, left, bottom, right. All four are written on success, so none may be
// null here.
int SDL_GetWindowBordersSize(SDL_Window* window, int* top, int* left, int* bottom, int* right) {
    if (!started)
        return SDL_OWN(SDL_GetWindowBordersSize)(window, top, left, bottom, right);
    Note("SDL_GetWindowBordersSize(" + Window(window) + ")");
    if (!recorder.bordersTold)
        return SDL_Unsupported();
    *top = recorder.top;
    *left = recorder.left;
    *bottom = recorder.bottom;
    *right = recorder.right;
    return 0;
}

void SDL_SetWindowSize(SDL_Window* window, int width, int height) {
    if (started)
        Note("SDL_SetWindowSize(" + Window(window) + "," + std::to_string(width) + "," +
             std::to_string(height) + ")");
    SDL_OWN(SDL_SetWindowSize)(window, width, height);
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    if (started)
        Note("SDL_SetWindowFullscreen(" + Window(window) + "," + Hex(flags) + ")");
    return SDL_OWN(SDL_SetWindowFullscreen)(window, flags);
}

void SDL_DestroyWindow(SDL_Window* window) {
    if (started)
        Note("SDL_DestroyWindow(" + Window(window) + ")");
    SDL_OWN(SDL_DestroyWindow)(window);
}

SDL_TimerID SDL_AddTimer(Uint32 interval, SDL_TimerCallback callback, void* param) {
    // The timer's id is left out of the note, as it is in SDL_RemoveTimer's, so tests can compare
    // the calls without knowing it.
    const SDL_TimerID timer = SDL_OWN(SDL_AddTimer)(interval, callback, param);
    if (started)
        Note("SDL_AddTimer(" + std::to_string(interval) + ")");
    return timer;
}

SDL_bool SDL_RemoveTimer(SDL_TimerID timer) {
    if (started)
        Note("SDL_RemoveTimer");
    return SDL_OWN(SDL_RemoveTimer)(timer);
}

int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message,
                             SDL_Window* window) {
    if (!started)
        return SDL_OWN(SDL_ShowSimpleMessageBox)(flags, title, message, window);
    // Never shown: the test answers for the user.
    Note(std::string("SDL_ShowSimpleMessageBox(") + message + ")");
    // Only whether an owner was given is kept, not which window. The 0 returned tells the caller
    // that the box was shown.
    recorder.boxes.push_back({flags, title, message, window != nullptr});
    return 0;
}

} // extern "C"
