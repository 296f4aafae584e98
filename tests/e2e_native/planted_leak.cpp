// A sanitized program that meets the same system libraries as the native
// program (SDL's X11 video, an OpenGL context) and carries the same leak
// check suppressions, with one leak of ours planted: the leak check must
// still report it, and only it. A suppression wide enough to hide our own
// leaks would make this program end cleanly.
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// The bytes that leak: a size no library leaks, so that the report's sum
// names this block alone.
constexpr size_t PlantedBytes = 4242;

// Not inlined, so that the report's stack names it.
[[gnu::noinline]] void PlantedLeakOfOurs() {
    char* block = new char[PlantedBytes];
    std::memset(block, 0x5A, PlantedBytes);
    // Lost: the only pointer goes out of scope. Kept from the optimiser by
    // the volatile read.
    volatile char last = block[PlantedBytes - 1];
    static_cast<void>(last);
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "planted_leak: SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("planted leak", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "planted_leak: SDL: %s\n", SDL_GetError());
        return 2;
    }
    PlantedLeakOfOurs();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
