// The tube written again from the design's formulas, in double, for the
// tests: the rings' and sides' parameters (each a step of 2 pi / count,
// rounded to single precision as the design steps them), the centre line
// and its tangent, each vertex at the tube's radius in the plane normal to
// the tangent, its grey, the ring offsets by the nearest-corner rule (ties to
// the lower side) and the quads they give. Nothing here is taken from mesh/:
// only the counts, RingCount and SideCount, which are the design's own
// numbers to change. So a contributor who changes a count sees the tables
// follow, and only the tests that hold the design's own examples for 64
// rings of 16 (tube_test.cpp's known vertices, centres and greys) fail, each
// saying what the model now gives.
#pragma once

#include "mesh/tube.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

struct ModelPoint {
    double x, y, z;
};

struct ModelTube {
    int32_t rings = 0, sides = 0;
    std::vector<ModelPoint> positions; // ring after ring, side after side
    std::vector<double> greys;         // k, before the red is doubled
    std::vector<int32_t> offsets;      // one for each ring
    // The squared distances to the nearest and the runner-up corner of the
    // next ring, for each ring: how clear the choice is.
    std::vector<double> nearest, runnerUp;
};

namespace tube_model {

constexpr double Pi = 3.14159265358979323846;

// angle + 2 pi / count, in single precision: how the design steps t and s.
inline float Step(float angle, int32_t count) {
    return static_cast<float>(static_cast<double>(angle) + 2.0 * Pi / count);
}

inline float Parameter(int32_t index, int32_t count) {
    float angle = 0.0f;
    for (int32_t i = 0; i <= index; ++i)
        angle = Step(angle, count);
    return angle;
}

inline ModelPoint Centre(double a, double b, double t) {
    return {b * std::cos(2 * t) + a * std::sin(t), b * std::sin(2 * t) + a * std::cos(t),
            b * std::cos(3 * t)};
}

inline ModelPoint Tangent(double a, double b, double t) {
    return {-2 * b * std::sin(2 * t) + a * std::cos(t), 2 * b * std::cos(2 * t) - a * std::sin(t),
            -3 * b * std::sin(3 * t)};
}

inline double SquaredDistance(const ModelPoint& p, const ModelPoint& q) {
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace tube_model

// The tube for the weights a and b and the radius r, with the given counts.
inline ModelTube MakeModelTube(double a, double b, double r, int32_t rings = RingCount,
                               int32_t sides = SideCount) {
    using namespace tube_model;
    ModelTube tube;
    tube.rings = rings;
    tube.sides = sides;
    for (int32_t ring = 0; ring < rings; ++ring) {
        const double t = Parameter(ring, rings);
        const ModelPoint c = Centre(a, b, t);
        const ModelPoint d = Tangent(a, b, t);
        const double g = std::sqrt(d.x * d.x + d.z * d.z);
        const double h = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // u = d x (0, 1, 0) and w = d x u, both of unit length.
        const ModelPoint u{-d.z / g, 0.0, d.x / g};
        const ModelPoint w{d.x * d.y / (g * h), -g / h, d.y * d.z / (g * h)};
        for (int32_t side = 0; side < sides; ++side) {
            const double s = Parameter(side, sides);
            const ModelPoint p{c.x + r * (std::cos(s) * u.x + std::sin(s) * w.x),
                               c.y + r * (std::cos(s) * u.y + std::sin(s) * w.y),
                               c.z + r * (std::cos(s) * u.z + std::sin(s) * w.z)};
            tube.positions.push_back(p);
            const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            tube.greys.push_back((2.0 / length + (0.5 * std::sin(s) + 0.4)) / 2.0);
        }
    }
    const int32_t count = rings * sides;
    for (int32_t ring = 0; ring < rings; ++ring) {
        const ModelPoint& reference = tube.positions[static_cast<size_t>(sides * ring)];
        const int32_t next = (sides * (ring + 1)) % count;
        int32_t offset = 0;
        double nearest = SquaredDistance(reference, tube.positions[static_cast<size_t>(next)]);
        double runnerUp = HUGE_VAL;
        for (int32_t m = 1; m < sides; ++m) {
            const double distance =
                SquaredDistance(reference, tube.positions[static_cast<size_t>(next + m)]);
            if (distance < nearest) {
                runnerUp = nearest;
                nearest = distance;
                offset = m;
            } else if (distance < runnerUp) {
                runnerUp = distance;
            }
        }
        tube.offsets.push_back(offset);
        tube.nearest.push_back(nearest);
        tube.runnerUp.push_back(runnerUp);
    }
    return tube;
}

// The demo's tube, (2, 4, 1), made once.
inline const ModelTube& DemoModelTube() {
    static const ModelTube tube = MakeModelTube(2.0, 4.0, 1.0);
    return tube;
}

// The four corners of quad sides * ring + side: two neighbouring sides of
// the ring, then the next ring's two, turned by the ring's offset and
// reversed, the last ring closing onto ring 0.
inline std::array<int32_t, 4> ModelQuadOf(const ModelTube& tube, int32_t ring, int32_t side) {
    const int32_t sides = tube.sides, count = tube.rings * tube.sides;
    const int32_t base = sides * ring;
    const int32_t m = tube.offsets[static_cast<size_t>(ring)];
    return {base + side, base + (side + 1) % sides, (base + sides + (side + m + 1) % sides) % count,
            (base + sides + (side + m) % sides) % count};
}
