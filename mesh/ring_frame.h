// One sample of the tube's centre line: the point, its tangent and the two
// lengths the cross-section needs, each held in single precision.
#pragma once

#include <cstdint>

struct RingFrame {
    float cx, cy, cz; // centre
    float dx, dy, dz; // tangent, dc/dt
    float g;          // length of the tangent's projection on the x-z plane
    float h;          // length of the tangent
};

// The centre line at parameter t, for the weights a (once around) and b
// (two and three times around).
RingFrame ComputeRingFrame(float fundamentalAmplitude, float harmonicAmplitude, float t);

// angle + 2*pi / divisions, rounded to single precision: how t steps from
// ring to ring and s from side to side.
float AdvanceAngle(float angle, int32_t divisions);
