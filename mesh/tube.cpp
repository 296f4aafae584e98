#include "mesh/tube.h"

#include <cmath>

#include "mesh/extended_math.h"
#include "mesh/ring_frame.h"

void GenerateTube(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius,
                  VertexPosition* vertexPositions, VertexColour* vertexColours,
                  int32_t& vertexCount) {
    const long double r = tubeRadius;
    // s starts from 0 on every ring and steps the same way each time, so the
    // sides' sines and cosines are the same on all rings: take them once.
    long double sideSin[SideCount];
    long double sideCos[SideCount];
    float s = 0.0f;
    for (int32_t side = 0; side < SideCount; ++side) {
        s = AdvanceAngle(s, SideCount);
        sideSin[side] = sinl(s);
        sideCos[side] = cosl(s);
    }

    vertexCount = 0;
    // No ring sits at t = 0: t steps before the first one, and the last ring
    // lands just short of 2*pi in single precision.
    float t = 0.0f;
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        t = AdvanceAngle(t, RingCount);
        const RingFrame frame = ComputeRingFrame(fundamentalAmplitude, harmonicAmplitude, t);
        const long double cx = frame.cx, cy = frame.cy, cz = frame.cz;
        const long double dx = frame.dx, dy = frame.dy, dz = frame.dz;
        const long double g = frame.g, h = frame.h;
        for (int32_t side = 0; side < SideCount; ++side) {
            const long double sinS = sideSin[side];
            const long double cosS = sideCos[side];
            // c + R(cos s u + sin s w), written out as the expanded sums:
            // u = (-dz, 0, dx)/g and w = (dx dy, -g^2, dy dz)/(g h).
            VertexPosition& position = vertexPositions[vertexCount];
            position.x = StoreFloat(cx - r * (dz * cosS - dx * dy * sinS / h) / g);
            position.y = StoreFloat(cy - r * sinS * g / h);
            position.z = StoreFloat(cz + r * (dx * cosS + dy * dz * sinS / h) / g);

            const long double x = position.x, y = position.y, z = position.z;
            const long double length = StoreFloat(sqrtl(x * x + y * y + z * z));
            const float k = StoreFloat((2.0L / length + (0.5L * sinS + 0.4L)) / 2.0L);
            vertexColours[vertexCount] = VertexColour{k, k, k};
            ++vertexCount;
        }
    }
}
