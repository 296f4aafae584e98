// SDL as the render window's code sees it, for the tests of the path that
// succeeds: this test program defines the SDL functions that the shell's
// window code calls, so that the shell's calls land here before SDL's own.
// While a recorder is started each call is written down with its arguments;
// the window is made by SDL's dummy driver, which has no GL, so the GL
// context, its pixel format and the window manager's frame are played here.
// While none is started every call goes straight on to SDL.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

struct ShownSdlBox {
    Uint32 flags;
    std::string title;
    std::string message;
    bool hasOwner;
    bool operator==(const ShownSdlBox& other) const {
        return flags == other.flags && title == other.title && message == other.message &&
               hasOwner == other.hasOwner;
    }
};

struct SdlRecorder {
    // Calls in order, with their arguments; the window and context the shell
    // was given are named "window" and "context", a null one "null".
    std::vector<std::string> calls;
    // The last value asked of each GL attribute.
    std::map<SDL_GLattr, int> asked;
    std::vector<ShownSdlBox> boxes;

    // What the context reports of its pixel format.
    int doubleBuffer = 1;
    int depthBits = 16;
    int stencilBits = 1;
    // The frame the window manager tells, or none when told is false.
    bool bordersTold = true;
    int top = 24, left = 3, bottom = 5, right = 7;
    // The screen's usable part, or none when told is false.
    bool screenTold = true;
    int screenWidth = 1280, screenHeight = 1024;
    // The next call of this name fails ("SDL_GL_CreateContext", ...).
    std::string failing;

    // The window and context handed out.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // Names of the calls only.
    std::vector<std::string> Names() const;
};

// The recorder now behind SDL's functions, reset. There is one: the
// reference stays good across starts.
SdlRecorder& StartSdlRecorder();
void StopSdlRecorder();
// Writes down a call of another kind among SDL's (a box, the scene's).
void NoteAmongSdlCalls(const std::string& call);
