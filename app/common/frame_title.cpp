/*
 * Turns the shared frameCount into a window title, formatting the count and then clearing it, so
 * that each title covers the frames since the one before.
 */
#include "app/common/frame_title.h"

#include "app/common/shell.h"
#include "core/state.h"

#include <cmath>

namespace {

constexpr int32_t MillisecondsPerSecond = 1000;
constexpr long double TimerPeriod = 1000.0L;

} // namespace

int32_t FrameRate(int32_t frames) {
    // 32 bits would overflow past 2147483 frames a second; 64 bits cannot.
    const int64_t perMillisecond = int64_t{frames} * MillisecondsPerSecond;
    // The factor and the period cancel: 60 frames give 60000 / 1000 = 60.
    const long double rate = static_cast<long double>(perMillisecond) / TimerPeriod;
    // |rate| <= |frames|, so the rounded value fits in 32 bits.
    return static_cast<int32_t>(std::llrint(rate));
}

CountedString FrameRateTitle(int32_t frames) {
    const CountedString head =
        JoinCountedStrings(MakeCountedString(WindowTitle), MakeCountedString("   ["));
    const CountedString tail = MakeCountedString(" FPS]");
    return JoinCountedStrings(JoinCountedStrings(head, CountedFromInteger(FrameRate(frames))),
                              tail);
}

const char* TakeFrameRateTitle() {
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static char title[256];
    CopyToBuffer(FrameRateTitle(frameCount), title);
    frameCount = 0;
    return title;
}
