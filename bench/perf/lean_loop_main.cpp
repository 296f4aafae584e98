// The demo's real frame with nothing around it: InitScene once, then
// DrawScene and SwapBuffers back to back, no window messages at all. What the
// demo's loop, timer and title cost shows as the gap between the two.
//   perf_lean_loop [width height [seconds]]      run beside background.bmp
#include "bench/perf/bench_args.h"
#include "bench/perf/bench_window.h"
#include "bench/perf/frame_meter.h"
#include "core/fault.h"
#include "core/state.h"
#include "render/gl.h"
#include "render/scene.h"

#include <cstdio>

namespace {

// The same smoothed clock as the demo's loop, so that the shape turns as it
// does there and each frame rasterises the same silhouette.
void AdvanceClock(DWORD startTick) {
    int64_t old = elapsedTime;
    int64_t now = static_cast<int32_t>(GetTickCount() - startTick);
    elapsedTime = static_cast<int32_t>((old + now) / 2);
}

} // namespace

int main(int argc, char** argv) {
    BenchArgs args;
    if (!ParseBenchArgs(argc, argv, 12, args))
        return 2;
    SetFpuControlWord(ProgramFpuControlWord);
    if (!OpenBenchWindow(args.width, args.height))
        return 1;
    ResizeScene(args.width, args.height);
    InitScene();
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    GetBenchClientSize(clientWidth, clientHeight);
    std::printf("client %d %d\n", static_cast<int>(clientWidth), static_cast<int>(clientHeight));
    std::fflush(stdout);

    DWORD startTick = GetTickCount();
    StartFrameMeter(args.seconds);
    do {
        AdvanceClock(startTick);
        DrawScene();
        SwapBuffers(deviceContext);
    } while (CountFrame());
    PrintFrameSummary();
    CloseBenchWindow();
    return 0;
}
