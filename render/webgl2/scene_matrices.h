// The matrices the GL 1.1 path has GL and GLU make, made here for the
// renderer that has no fixed-function pipeline. Pure arithmetic, no GL.
#pragma once

#include "render/matrix.h"

#include <cstdint>

// gluPerspective's projection for a size in pixels: 45 degrees, near 1, far
// 100, aspect width / height with a height of 0 counted as 1.
Matrix4 SceneProjection(int32_t width, int32_t height);
// The background square's model-view: 20 units in front of the eye, never
// turning.
Matrix4 SquareModelView();
// The shape's model-view at a time in milliseconds: turned by time / 8
// degrees about y, then time / 10 about x, then moved as the square.
Matrix4 ShapeModelView(int32_t milliseconds);
