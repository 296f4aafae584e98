// The render window: its class, the window, the device context with a
// double-buffered RGBA format with depth and stencil, and the GL context.
#pragma once

#include <cstdint>

// Makes all of it in order, starts the one-second timer, shows the window,
// then sets the projection and the scene. A failure is reported in a box;
// from the window on, what was made is released first. False after a failure.
bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits);

// Releases all of it in reverse order, going on past each failed step; a
// handle is set to null only when its release failed.
void CloseRenderWindow(bool fullscreen);
