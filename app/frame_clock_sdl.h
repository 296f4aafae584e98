// The smoothed animation clock, advanced once per frame from SDL's ticks.
#pragma once

#include <cstdint>

// elapsedTime becomes the mean of its old value and the milliseconds from
// startTick to now.
void AdvanceFrameClock(uint32_t startTick, uint32_t now);
