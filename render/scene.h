// Scene rendering: the lasting GL state, the projection, and one frame.
#pragma once

#include "render/scene_constants.h"

#include <cstdint>

// Once, with the render window's context current: lasting GL state, the
// shape's display list and the background texture from pictureName (the
// exe's is always PictureFileName; the native program may be given another).
void InitScene(const char* pictureName = PictureFileName);
// Viewport and perspective for a size in pixels; leaves the model-view
// matrix current and reset. A height of 0 counts as 1.
void ResizeScene(int32_t width, int32_t height);
// One frame into the back buffer; the caller presents it.
void DrawScene();
