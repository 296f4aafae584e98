/*
 * Measures frame rate against the performance counter, keeping its state in file-level variables.
 * StartFrameMeter must come first, since it sets the counter rate and the first one-second
 * boundary. CountFrame then runs after each frame, and PrintFrameSummary takes its average from
 * the same start time and total.
 */
#include "bench/perf/frame_meter.h"

#include "gl/gl.h"

#include <cstdio>

namespace {

LONGLONG counterRate = 1;
LONGLONG meterStart = 0;
LONGLONG nextSecond = 0;
int32_t secondsWanted = 0;
int32_t secondsDone = 0;
int32_t framesThisSecond = 0;
int64_t framesTotal = 0;

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

} // namespace

void StartFrameMeter(int32_t seconds) {
    LARGE_INTEGER rate;
    QueryPerformanceFrequency(&rate);
    counterRate = rate.QuadPart;
    secondsWanted = seconds;
    secondsDone = 0;
    framesThisSecond = 0;
    framesTotal = 0;
    meterStart = Now();
    nextSecond = meterStart + counterRate;
}

bool CountFrame() {
    ++framesThisSecond;
    ++framesTotal;
    LONGLONG now = Now();
    // A slow frame may span several seconds; each gets its own line.
    while (now >= nextSecond && secondsDone < secondsWanted) {
        // If one frame takes 2.5 seconds from the start, this loop runs twice: second 1 reports 1
        // frame and second 2 reports 0.
        ++secondsDone;
        std::printf("second %d frames %d\n", static_cast<int>(secondsDone),
                    static_cast<int>(framesThisSecond));
        std::fflush(stdout);
        framesThisSecond = 0;
        // Stepping from the old boundary, not from now, keeps a late frame from shifting the
        // seconds that follow.
        nextSecond += counterRate;
    }
    return secondsDone < secondsWanted;
}

void PrintFrameSummary() {
    double seconds = static_cast<double>(Now() - meterStart) / static_cast<double>(counterRate);
    std::printf("frames %lld seconds %.3f fps %.2f\n", static_cast<long long>(framesTotal), seconds,
                static_cast<double>(framesTotal) / seconds);
    std::fflush(stdout);
}
