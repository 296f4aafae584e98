// The tube's vertex table: 64 rings of 16 vertices around a closed space
// curve, each with a grey colour value (drawn into the mask pass only, and
// cleared before the picture: never on screen). Pure arithmetic, no GL.
#pragma once

#include <cstdint>

constexpr int32_t RingCount = 64;
constexpr int32_t SideCount = 16;
constexpr int32_t TubeVertexCount = RingCount * SideCount;

struct VertexPosition {
    float x, y, z;
};

struct VertexColour {
    float red, green, blue;
};

// Fills vertexPositions and vertexColours (TubeVertexCount entries each, the
// caller's storage) ring after ring: vertex n = SideCount * ring + side.
// vertexCount ends at TubeVertexCount; it is the modulus of the ring wrap.
void GenerateTube(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius,
                  VertexPosition* vertexPositions, VertexColour* vertexColours,
                  int32_t& vertexCount);
