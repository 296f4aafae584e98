// Counting frames against the performance counter, with no window messages
// involved: one line per whole second on stdout ("second N frames F"), then
// a summary ("frames F seconds S fps R").
#pragma once

#include <cstdint>

void StartFrameMeter(int32_t seconds);
// Counts one presented frame; false once the measured time is over.
bool CountFrame();
void PrintFrameSummary();
