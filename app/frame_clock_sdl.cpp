#include "app/frame_clock_sdl.h"

#include "core/state.h"

// Stand-in until the shared clock lands.
void AdvanceFrameClock(uint32_t startTick, uint32_t now) {
    int64_t sum = int64_t{elapsedTime} + static_cast<int32_t>(now - startTick);
    elapsedTime = static_cast<int32_t>(sum / 2);
}
