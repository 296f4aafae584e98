// The contract every shell implements (app/win32, app/sdl, ...), and the
// constants they all share. Each platform folder defines these functions and
// windowOpenFailed once; nothing here is declared anywhere else.
#pragma once

#include <cstdint>

// The window's title until the first one-second tick.
constexpr const char* WindowTitle = "Quorrelin by Orbelund";
// The window the loop opens: outer size, windowed, colour depth.
constexpr int32_t WindowWidth = 800;
constexpr int32_t WindowHeight = 600;
constexpr int32_t ColourBits = 32;
// The virtual-key code of Escape (VK_ESCAPE): the entry of keyDown that ends
// the loop after a frame.
constexpr int32_t EscapeKey = 27;

// Makes the window, its GL context current with a double-buffered RGBA format
// with depth and stencil, and the one-second tick; shows the window, then
// sets the projection and the scene. A failure is reported in a box captioned
// "Error"; what was made before it is released first. False after a failure.
bool OpenRenderWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits);

// Releases all of it in reverse order, going on past each failed step.
void CloseRenderWindow(bool fullscreen);

// Opens the window with WindowWidth, WindowHeight, windowed, ColourBits; runs
// the message and frame loop until the quit request or Escape; closes the
// window. 0 when the window could not be opened, otherwise the quit code.
int32_t RunApplication();

// False until OpenRenderWindow has failed, which makes the exit code 1.
extern bool windowOpenFailed;

// Called after every frame in which Escape is not held; acts on no key.
void HandleFrameKeys();
