// The tube ready to draw, for the display list and for a vertex buffer
// alike: each vertex with the colour it is drawn in, and the quads' corners.
// The colours reach the mask pass only and are cleared before the picture
// is drawn (render/scene_draw.cpp): they never show. Pure arithmetic, no GL.
#pragma once

#include <cstdint>

#include "mesh/quads.h"
#include "mesh/tube.h"

struct TubeVertex {
    float x, y, z;
    float red, green, blue;
};

// Fills vertices (TubeVertexCount entries) and quadIndices (QuadCorners *
// QuadCapacity entries), the caller's storage, as GenerateTube and
// AssembleQuads number them.
void BuildTubeMesh(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius,
                   TubeVertex* vertices, int32_t& vertexCount, int32_t* quadIndices,
                   int32_t& quadCount);
