// The vertex table: known values of the demo's tube and the geometry that a
// wrong formula would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mesh/ring_frame.h"
#include "tests/mesh/tube_fixture.h"
#include "tests/mesh/tube_model.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The parameter of each ring, stepped exactly as the generator steps it.
float RingParameter(int32_t ring) {
    float t = 0.0f;
    for (int32_t i = 0; i <= ring; ++i) {
        t = AdvanceAngle(t, RingCount);
    }
    return t;
}

struct Vec {
    double x, y, z;
};
Vec operator-(Vec p, Vec q) {
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}
Vec operator*(double s, Vec p) {
    return {s * p.x, s * p.y, s * p.z};
}
double Dot(Vec p, Vec q) {
    return p.x * q.x + p.y * q.y + p.z * q.z;
}
Vec Cross(Vec p, Vec q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
Vec Unit(Vec p) {
    return (1.0 / std::sqrt(Dot(p, p))) * p;
}
Vec At(const VertexPosition& p) {
    return {p.x, p.y, p.z};
}

// The centre line, written down here in double independently of the mesh code.
Vec Centre(double a, double b, double t) {
    return {b * std::cos(2 * t) + a * std::sin(t), b * std::sin(2 * t) + a * std::cos(t),
            b * std::cos(3 * t)};
}

} // namespace

// The design's own examples, for its 64 rings of 16. With other counts they
// are examples no longer; each failure then gives what the model
// (tube_model.h) says for the new counts, to be written here instead.
namespace {

std::string DesignExample(int32_t vertex) {
    const ModelTube& model = DemoModelTube();
    const ModelPoint& p = model.positions[static_cast<size_t>(vertex)];
    return (testing::Message() << "vertex " << vertex << ", the design's example for 64 rings "
                               << "of 16 (RingCount " << RingCount << ", SideCount " << SideCount
                               << "); the model gives (" << p.x << ", " << p.y << ", " << p.z
                               << "), k " << model.greys[static_cast<size_t>(vertex)])
        .GetString();
}

} // namespace

TEST_F(DemoTubeTest, KnownVerticesAndColours) {
    ASSERT_EQ(tube.vertexCount, TubeVertexCount);
    struct Case {
        int32_t index;
        float x, y, z, k;
    };
    // The last vertex: 1023 in the design.
    const Case cases[] = {
        {0, 5.07868f, 2.61115f, 3.59565f, 0.443856f},
        {1, 4.89964f, 2.47587f, 3.27646f, 0.533196f},
        {TubeVertexCount - 1, 3.99993f, 1.99997f, 5.00000f, 0.349073f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DesignExample(c.index));
        const VertexPosition& p = tube.positions[c.index];
        EXPECT_NEAR(p.x, c.x, 1e-5);
        EXPECT_NEAR(p.y, c.y, 1e-5);
        EXPECT_NEAR(p.z, c.z, 1e-5);
        EXPECT_NEAR(tube.colours[c.index].red, c.k, 1e-6);
    }
}

// Every vertex and its grey as the model has them, for any counts.
TEST_F(DemoTubeTest, VerticesAndGreysAsTheModelGivesThem) {
    const ModelTube& model = DemoModelTube();
    ASSERT_EQ(model.positions.size(), static_cast<size_t>(TubeVertexCount));
    for (int32_t v = 0; v < TubeVertexCount; ++v) {
        SCOPED_TRACE(testing::Message()
                     << "vertex " << v << ": ring " << v / SideCount << ", side " << v % SideCount);
        const ModelPoint& p = model.positions[static_cast<size_t>(v)];
        EXPECT_NEAR(tube.positions[static_cast<size_t>(v)].x, p.x, 1e-5);
        EXPECT_NEAR(tube.positions[static_cast<size_t>(v)].y, p.y, 1e-5);
        EXPECT_NEAR(tube.positions[static_cast<size_t>(v)].z, p.z, 1e-5);
        EXPECT_NEAR(tube.colours[static_cast<size_t>(v)].red, model.greys[static_cast<size_t>(v)],
                    1e-5);
    }
}

TEST_F(DemoTubeTest, ColourIsGreyAndRunsBeyondOne) {
    float lowest = tube.colours[0].red;
    float highest = lowest;
    for (const VertexColour& c : tube.colours) {
        ASSERT_EQ(c.red, c.green);
        ASSERT_EQ(c.red, c.blue);
        lowest = std::min(lowest, c.red);
        highest = std::max(highest, c.red);
    }
    // Not clamped: the brightest vertices lie above 1. The range is the
    // design's example for 64 rings of 16.
    const ModelTube& model = DemoModelTube();
    SCOPED_TRACE(testing::Message()
                 << "the design's range for 64 rings of 16; the model's for RingCount " << RingCount
                 << ", SideCount " << SideCount << ": "
                 << *std::min_element(model.greys.begin(), model.greys.end()) << " to "
                 << *std::max_element(model.greys.begin(), model.greys.end()));
    EXPECT_NEAR(lowest, 0.0888, 1e-4);
    EXPECT_NEAR(highest, 1.3367, 1e-4);
}

TEST_F(DemoTubeTest, ParametersStepInSinglePrecisionAndNeverHitZero) {
    SCOPED_TRACE(testing::Message()
                 << "the design's parameters for 64 rings of 16; the model's for RingCount "
                 << RingCount << ": first " << tube_model::Parameter(0, RingCount) << ", last "
                 << testing::PrintToString(tube_model::Parameter(RingCount - 1, RingCount))
                 << "; last side " << tube_model::Parameter(SideCount - 1, SideCount));
    EXPECT_NEAR(RingParameter(0), Pi / 32, 1e-7);
    // Accumulated float steps: just short of 2*pi for the last ring...
    EXPECT_EQ(RingParameter(RingCount - 1), 6.2831817f);
    // ...and just above it for the last side.
    float s = 0.0f;
    for (int32_t side = 0; side < SideCount; ++side) {
        s = AdvanceAngle(s, SideCount);
    }
    EXPECT_EQ(s, 6.283186f);
}

TEST_F(DemoTubeTest, RingCentresFirstAndLast) {
    SCOPED_TRACE(testing::Message() << "the design's centres for 64 rings; RingCount is "
                                    << RingCount << " (the centre line itself: "
                                    << "RingFrameFollowsTheCentreLine)");
    const RingFrame first = ComputeRingFrame(2.0f, 4.0f, RingParameter(0));
    EXPECT_NEAR(first.cx, 4.11918, 1e-5);
    EXPECT_NEAR(first.cy, 2.77073, 1e-5);
    EXPECT_NEAR(first.cz, 3.82776, 1e-5);
    const RingFrame last = ComputeRingFrame(2.0f, 4.0f, RingParameter(RingCount - 1));
    EXPECT_NEAR(last.cx, 3.99999, 1e-5);
    EXPECT_NEAR(last.cy, 1.99997, 1e-5);
    EXPECT_NEAR(last.cz, 4.00000, 1e-5);
}

// The frame against the curve written independently: the centre matches, and
// the tangent matches a central difference of it.
TEST_F(DemoTubeTest, RingFrameFollowsTheCentreLine) {
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        SCOPED_TRACE(ring);
        const double t = RingParameter(ring);
        const RingFrame f = ComputeRingFrame(2.0f, 4.0f, RingParameter(ring));
        const Vec c = Centre(2, 4, t);
        EXPECT_NEAR(f.cx, c.x, 1e-5);
        EXPECT_NEAR(f.cy, c.y, 1e-5);
        EXPECT_NEAR(f.cz, c.z, 1e-5);
        const double e = 1e-6;
        const Vec d = (1 / (2 * e)) * (Centre(2, 4, t + e) - Centre(2, 4, t - e));
        EXPECT_NEAR(f.dx, d.x, 1e-4);
        EXPECT_NEAR(f.dy, d.y, 1e-4);
        EXPECT_NEAR(f.dz, d.z, 1e-4);
        EXPECT_NEAR(f.g, std::sqrt(d.x * d.x + d.z * d.z), 1e-4);
        EXPECT_NEAR(f.h, std::sqrt(Dot(d, d)), 1e-4);
    }
}

// Each ring is a circle of radius R about its centre, in the plane normal to
// the tangent, its sides at the angles pi/8 ... 2pi from u = d x y towards
// w = d x u (normalised): the cross-section a user sees as the tube's skin.
TEST_F(DemoTubeTest, RingsAreCirclesNormalToTheCentreLine) {
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        const double t = RingParameter(ring);
        const Vec c = Centre(2, 4, t);
        const double e = 1e-6;
        const Vec tangent = Unit(Centre(2, 4, t + e) - Centre(2, 4, t - e));
        const Vec u = Unit(Cross(tangent, Vec{0, 1, 0}));
        const Vec w = Cross(tangent, u);
        for (int32_t side = 0; side < SideCount; ++side) {
            SCOPED_TRACE(testing::Message() << "ring " << ring << " side " << side);
            const Vec offset = At(tube.positions[SideCount * ring + side]) - c;
            const double angle = (side + 1) * 2 * Pi / SideCount;
            EXPECT_NEAR(std::sqrt(Dot(offset, offset)), 1.0, 1e-5);
            EXPECT_NEAR(Dot(offset, tangent), 0.0, 1e-5);
            EXPECT_NEAR(Dot(offset, u), std::cos(angle), 1e-5);
            EXPECT_NEAR(Dot(offset, w), std::sin(angle), 1e-5);
        }
    }
}

TEST_F(DemoTubeTest, DoublingTheRadiusMovesOnlyTheOffsets) {
    const TubeTable wide = MakeTube(2.0f, 4.0f, 2.0f);
    ASSERT_EQ(wide.vertexCount, TubeVertexCount);
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        const RingFrame f = ComputeRingFrame(2.0f, 4.0f, RingParameter(ring));
        const Vec c{f.cx, f.cy, f.cz};
        for (int32_t side = 0; side < SideCount; ++side) {
            SCOPED_TRACE(testing::Message() << "ring " << ring << " side " << side);
            const int32_t n = SideCount * ring + side;
            const Vec narrow = At(tube.positions[n]) - c;
            const Vec doubled = At(wide.positions[n]) - c;
            EXPECT_NEAR(doubled.x, 2 * narrow.x, 1e-5);
            EXPECT_NEAR(doubled.y, 2 * narrow.y, 1e-5);
            EXPECT_NEAR(doubled.z, 2 * narrow.z, 1e-5);
        }
    }
}
