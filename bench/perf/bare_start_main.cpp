// Start-up without the scene: the demo's window and context, one cleared
// frame presented, then a pause so that an outside observer can see it. The
// clear colour is not black, so that the first frame shows on the screen.
//   perf_bare_start [width height [seconds to stay]]
#include "bench/perf/bench_args.h"
#include "bench/perf/bench_window.h"
#include "core/state.h"
#include "gl/gl.h"

#include <cstdio>

namespace {

// Milliseconds since the platform recorded this process's creation. Under
// Wine that moment comes after the loader's own start, so this is only the
// inner part of the start-up; the benchmark times the whole from outside.
double MillisecondsSinceCreation() {
    FILETIME creation;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    FILETIME now;
    GetProcessTimes(GetCurrentProcess(), &creation, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from;
    ULARGE_INTEGER to;
    from.LowPart = creation.dwLowDateTime;
    from.HighPart = creation.dwHighDateTime;
    to.LowPart = now.dwLowDateTime;
    to.HighPart = now.dwHighDateTime;
    return static_cast<double>(to.QuadPart - from.QuadPart) / 10000.0;
}

} // namespace

int main(int argc, char** argv) {
    BenchArgs args;
    if (!ParseBenchArgs(argc, argv, 3, args))
        return 2;
    if (!OpenBenchWindow(args.width, args.height))
        return 1;
    glViewport(0, 0, args.width, args.height);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SwapBuffers(deviceContext);
    glFinish();
    std::printf("presented %.1f ms after process creation\n", MillisecondsSinceCreation());
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(args.seconds) * 1000u);
    CloseBenchWindow();
    return 0;
}
