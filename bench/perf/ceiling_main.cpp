// The most frames this window, pixel format and context can present: clear
// all three buffers as the demo's frame starts, swap, nothing else.
//   perf_ceiling [width height [seconds]]
#include "bench/perf/bench_args.h"
#include "bench/perf/bench_window.h"
#include "bench/perf/frame_meter.h"
#include "core/state.h"
#include "gl/gl.h"

int main(int argc, char** argv) {
    BenchArgs args;
    if (!ParseBenchArgs(argc, argv, 12, args))
        return 2;
    if (!OpenBenchWindow(args.width, args.height))
        return 1;
    glViewport(0, 0, args.width, args.height);
    PrintBenchClientSize();

    StartFrameMeter(args.seconds);
    do {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SwapBuffers(deviceContext);
    } while (CountFrame());
    PrintFrameSummary();
    CloseBenchWindow();
    return 0;
}
