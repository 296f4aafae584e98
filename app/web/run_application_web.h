// The web shell's frame loop on the browser's animation frames.
#pragma once

#include <cstdint>

// Frames drawn since the page opened, for the page's tests and benchmark.
extern "C" uint32_t QuorrelinFramesDrawn();

// The one-second tick: the frame rate into the title, frameCount back to 0.
void FrameRateTick();

// One animation frame; false once the loop has ended.
bool DrawFrame(double now);
