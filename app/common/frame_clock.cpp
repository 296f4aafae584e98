#include "app/common/frame_clock.h"

#include "core/state.h"

int32_t SmoothedElapsedTime(int32_t previous, uint32_t startTick, uint32_t now) {
    // The tick count wraps after 49.7 days; the difference wraps with it.
    const uint32_t sinceStart = now - startTick;
    // Read as the signed 32-bit millisecond count the clock has always held.
    const int32_t current = static_cast<int32_t>(sinceStart);
    // Two 32-bit values cannot overflow a 64-bit sum, and their mean fits
    // back into 32 bits. Division truncates toward zero, as before.
    const int64_t sum = int64_t{previous} + int64_t{current};
    return static_cast<int32_t>(sum / 2);
}

void AdvanceFrameClock(uint32_t startTick, uint32_t now) {
    elapsedTime = SmoothedElapsedTime(elapsedTime, startTick, now);
}
