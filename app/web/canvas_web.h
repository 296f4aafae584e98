// The page's canvas, which stands for the window of the other shells.
#pragma once

#include <cstdint>

// The canvas the shell draws into (index.html's <canvas id="canvas">).
constexpr const char* CanvasTarget = "#canvas";

// The drawing buffer's size as the scene last heard of it.
extern int32_t sceneWidth;
extern int32_t sceneHeight;

// Passes a changed drawing-buffer size on to the scene, as a size message
// does on the other shells; does nothing while the size stays.
void FollowCanvasSize();
