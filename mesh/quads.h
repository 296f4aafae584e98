// Joining each ring of the vertex table to the next, and the last to the
// first, into quads. Pure arithmetic, no GL.
#pragma once

#include <cstdint>

#include "mesh/tube.h"

constexpr int32_t QuadCapacity = RingCount * SideCount;
constexpr int32_t QuadCorners = 4;

// The side of the next ring (ring 0 after the last) nearest to side 0 of
// this ring, 0 to SideCount - 1. A later side replaces an earlier one only
// when strictly nearer, so ties go to the lower offset.
int32_t FindRingOffset(const VertexPosition* vertexPositions, int32_t vertexCount, int32_t ring);

// Writes QuadCorners vertex numbers per quad into quadIndices (the caller's
// storage, QuadCorners * QuadCapacity entries): quad 16 * ring + side at
// entries 4q to 4q + 3, running once around the quad. quadCount ends at
// QuadCapacity.
void AssembleQuads(const VertexPosition* vertexPositions, int32_t vertexCount, int32_t* quadIndices,
                   int32_t& quadCount);
