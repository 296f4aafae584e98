// The demo's real frame with nothing around it: InitScene once, then
// DrawScene and SwapBuffers back to back, no window messages at all. What the
// demo's loop, timer and title cost shows as the gap between the two.
//   perf_lean_loop [width height [seconds]]      run beside background.bmp
#include "app/common/frame_clock.h"
#include "bench/perf/bench_args.h"
#include "bench/perf/bench_window.h"
#include "bench/perf/frame_meter.h"
#include "core/fault.h"
#include "core/state.h"
#include "gl/gl.h"
#include "render/scene.h"

#include <cstdio>

int main(int argc, char** argv) {
    BenchArgs args;
    if (!ParseBenchArgs(argc, argv, 12, args))
        return 2;
    SetFpuControlWord(ProgramFpuControlWord);
    if (!OpenBenchWindow(args.width, args.height))
        return 1;
    LARGE_INTEGER rate;
    LARGE_INTEGER before;
    LARGE_INTEGER afterInit;
    LARGE_INTEGER afterFirst;
    QueryPerformanceFrequency(&rate);
    QueryPerformanceCounter(&before);
    ResizeScene(args.width, args.height);
    InitScene();
    QueryPerformanceCounter(&afterInit);
    // The first frame apart, to the end of its drawing: its first use of each
    // GL state may cost more than the frames after it.
    DWORD startTick = GetTickCount();
    AdvanceFrameClock(startTick, GetTickCount());
    DrawScene();
    SwapBuffers(deviceContext);
    glFinish();
    QueryPerformanceCounter(&afterFirst);
    double perMs = static_cast<double>(rate.QuadPart) / 1000.0;
    std::printf("init_scene_ms %.2f first_frame_ms %.2f\n",
                static_cast<double>(afterInit.QuadPart - before.QuadPart) / perMs,
                static_cast<double>(afterFirst.QuadPart - afterInit.QuadPart) / perMs);
    PrintBenchClientSize();

    StartFrameMeter(args.seconds);
    do {
        // The demo's own clock, so that the shape turns as it does there and
        // each frame rasterises the same silhouette.
        AdvanceFrameClock(startTick, GetTickCount());
        DrawScene();
        SwapBuffers(deviceContext);
    } while (CountFrame());
    PrintFrameSummary();
    CloseBenchWindow();
    return 0;
}
