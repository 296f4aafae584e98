// Program-wide state, all zero or false when the program starts. One thread
// touches it, so there is no locking.
#pragma once

#include <cstdint>

// The platform handles live with the shell that makes them (app/win32/).

// One byte per virtual-key code, 0 or 1.
extern bool keyDown[256];
// A press of Escape that no frame has looked at yet: a press and its release
// may both be handled before the next frame.
extern bool escapePressed;
// Frames drawn since the last one-second tick.
extern int32_t frameCount;
// Smoothed milliseconds since the frame loop began; drives the rotation.
extern int32_t elapsedTime;
// GL names made once in InitScene and kept for the life of the context.
extern uint32_t shapeList;
extern uint32_t backgroundTexture;
