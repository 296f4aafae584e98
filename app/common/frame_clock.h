// The smoothed animation clock, advanced once per frame.
#pragma once

#include <cstdint>

// The mean of the previous value and the milliseconds from startTick to now.
// Defined at any uptime: the tick difference wraps as unsigned 32-bit
// arithmetic does, and the sum is formed in 64 bits.
int32_t SmoothedElapsedTime(int32_t previous, uint32_t startTick, uint32_t now);

// elapsedTime := SmoothedElapsedTime(elapsedTime, startTick, now).
void AdvanceFrameClock(uint32_t startTick, uint32_t now);
