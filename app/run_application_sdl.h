// The SDL shell's heart: open the window, run the event and frame loop until
// the user quits, close the window.
#pragma once

#include <cstdint>

// 0 when the window could not be opened, else the quit code (always 0: SDL's
// quit event carries none).
int32_t RunApplication();

// Set when the window could not be opened, so that the process can end with
// exit code 1: a start that failed is not reported as a success.
extern bool windowOpenFailed;

// The loop alone, on a window that is already open: at most one event per
// pass, a frame only in a pass that found none, Escape looked at after the
// frame. Ends on the quit event or on Escape.
void RunFrameLoop();

// Called after every frame in which Escape is not held; acts on no key.
void HandleFrameKeys();
