// Gives the running demo a new outer size from outside, as a user dragging
// its frame would: the demo takes no arguments and opens at 800 x 600, and
// the size message that follows reaches its own window procedure.
//   perf_resize_window width height
#include "bench/perf/bench_args.h"
#include "gl/gl.h"

#include <cstdio>

int main(int argc, char** argv) {
    BenchArgs args;
    if (argc != 3 || !ParseBenchArgs(argc, argv, 1, args))
        return 2;
    // The demo's window class; its title changes every second.
    HWND window = FindWindowA("OpenGL", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "perf_resize_window: no window of class OpenGL\n");
        return 1;
    }
    if (!SetWindowPos(window, nullptr, 0, 0, args.width, args.height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        std::fprintf(stderr, "perf_resize_window: SetWindowPos failed\n");
        return 1;
    }
    RECT client = {};
    GetClientRect(window, &client);
    std::printf("client %d %d\n", static_cast<int>(client.right), static_cast<int>(client.bottom));
    return 0;
}
