// The tick's work: the frame rate of the last second into the window title,
// and counting afresh.
#pragma once

void WriteFrameRateTitle();
