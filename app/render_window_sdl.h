// The render window of the SDL shell: an SDL window with a double-buffered
// RGBA GL context that has depth and stencil bits, the one-second tick, and
// the scene set up in it.
#pragma once

#include <cstdint>

// The window's fixed title until the first tick.
constexpr const char* WindowTitle = "Quorrelin by Orbelund";

// True when window, context and tick exist, the window is shown and
// InitScene has returned. On a failure everything made so far is released
// and the reason shown in a box captioned "Error".
bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits);
// Releases context, tick, window and SDL's video in that order.
void CloseRenderWindow(bool fullscreen);
