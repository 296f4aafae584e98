// The program's heartbeat: open the window, the message and frame loop,
// close the window.
#pragma once

#include <cstdint>

// False until OpenRenderWindow has failed, which makes the exit code 1.
extern bool windowOpenFailed;

// 0 when the window could not be opened, otherwise the wParam of the last
// message retrieved (the quit code when the loop ended on WM_QUIT).
int32_t RunApplication();

// Called after every frame in which Escape is not held; acts on no key.
void HandleFrameKeys();
