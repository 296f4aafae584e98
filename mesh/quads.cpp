#include "mesh/quads.h"

#include "mesh/extended_math.h"

namespace {

float SquaredDistance(const VertexPosition& p, const VertexPosition& q) {
    const long double dx = static_cast<long double>(p.x) - q.x;
    const long double dy = static_cast<long double>(p.y) - q.y;
    const long double dz = static_cast<long double>(p.z) - q.z;
    return StoreFloat(dx * dx + dy * dy + dz * dz);
}

} // namespace

int32_t FindRingOffset(const VertexPosition* vertexPositions, int32_t vertexCount, int32_t ring) {
    const int32_t base = SideCount * ring;
    const VertexPosition& reference = vertexPositions[base];
    // The cross-section frame turns about the centre line between rings, so
    // side 0 of the next ring is not always the one opposite side 0 here.
    const int32_t next = (base + SideCount) % vertexCount;
    float nearest = SquaredDistance(reference, vertexPositions[next]);
    int32_t offset = 0;
    for (int32_t m = 1; m < SideCount; ++m) {
        const float distance = SquaredDistance(reference, vertexPositions[next + m]);
        if (distance < nearest) {
            nearest = distance;
            offset = m;
        }
    }
    return offset;
}

void AssembleQuads(const VertexPosition* vertexPositions, int32_t vertexCount, int32_t* quadIndices,
                   int32_t& quadCount) {
    quadCount = 0;
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        const int32_t base = SideCount * ring;
        const int32_t m = FindRingOffset(vertexPositions, vertexCount, ring);
        for (int32_t k = 0; k < SideCount; ++k) {
            // Two neighbouring sides here, then the matching two of the next
            // ring in reverse; the outer modulo closes the last ring onto ring 0.
            int32_t* corners = quadIndices + QuadCorners * quadCount;
            corners[0] = base + k;
            corners[1] = base + (k + 1) % SideCount;
            corners[2] = (base + SideCount + (k + m + 1) % SideCount) % vertexCount;
            corners[3] = (base + SideCount + (k + m) % SideCount) % vertexCount;
            ++quadCount;
        }
    }
}
