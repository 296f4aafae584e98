// Ring alignment and quad assembly: the demo's offsets and quads, the tie
// rule on small fixtures, and the closed-surface structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "mesh/quads.h"
#include "tests/mesh/tube_fixture.h"
#include "tests/mesh/tube_model.h"

namespace {

struct QuadList {
    std::vector<int32_t> indices = std::vector<int32_t>(QuadCorners * QuadCapacity);
    int32_t count = -1;
};

QuadList Assemble(const TubeTable& tube) {
    QuadList quads;
    AssembleQuads(tube.positions.data(), tube.vertexCount, quads.indices.data(), quads.count);
    return quads;
}

std::array<int32_t, 4> Quad(const QuadList& quads, int32_t q) {
    const int32_t* c = &quads.indices[QuadCorners * q];
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

// Against the model's offsets (tube_model.h), for whatever counts the tube
// has.
TEST_F(DemoTubeTest, RingOffsetsInOrder) {
    const ModelTube& model = DemoModelTube();
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        EXPECT_EQ(FindRingOffset(tube.positions.data(), tube.vertexCount, ring),
                  model.offsets[static_cast<size_t>(ring)])
            << "ring " << ring << " of " << RingCount << ": in the model the next ring's side "
            << model.offsets[static_cast<size_t>(ring)]
            << " is nearest to side 0 (squared distance "
            << model.nearest[static_cast<size_t>(ring)] << ", the runner-up "
            << model.runnerUp[static_cast<size_t>(ring)] << ")";
    }
}

// The offsets do not hang on a last-bit difference of sin or cos: in every
// ring the runner-up is clearly farther than the nearest candidate.
TEST_F(DemoTubeTest, NearestCandidateIsClearlyNearest) {
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        const VertexPosition& ref = tube.positions[SideCount * ring];
        std::vector<double> distances;
        for (int32_t m = 0; m < SideCount; ++m) {
            const VertexPosition& p =
                tube.positions[(SideCount * (ring + 1)) % TubeVertexCount + m];
            const double dx = p.x - ref.x, dy = p.y - ref.y, dz = p.z - ref.z;
            distances.push_back(dx * dx + dy * dy + dz * dz);
        }
        std::sort(distances.begin(), distances.end());
        EXPECT_GE(distances[1], distances[0] * 1.004)
            << "ring " << ring << " of " << RingCount << ": the next ring's nearest corner is "
            << "hardly nearer than the runner-up, so its offset would hang on rounding";
    }
}

// Every quad as the model assembles it from its offsets.
TEST_F(DemoTubeTest, QuadsAsTheModelAssemblesThem) {
    const QuadList quads = Assemble(tube);
    ASSERT_EQ(quads.count, QuadCapacity);
    const ModelTube& model = DemoModelTube();
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        for (int32_t side = 0; side < SideCount; ++side) {
            ASSERT_EQ(Quad(quads, SideCount * ring + side), ModelQuadOf(model, ring, side))
                << "quad " << SideCount * ring + side << ": ring " << ring << ", side " << side;
        }
    }
}

// A closed tube: every vertex is a corner of exactly four quads, and each
// quad joins two neighbouring sides of its ring to two neighbouring sides of
// the next ring, the last ring closing onto ring 0.
TEST_F(DemoTubeTest, QuadsCloseTheTube) {
    const QuadList quads = Assemble(tube);
    ASSERT_EQ(quads.count, QuadCapacity);
    std::vector<int> uses(TubeVertexCount, 0);
    for (int32_t q = 0; q < quads.count; ++q) {
        SCOPED_TRACE(q);
        const std::array<int32_t, 4> c = Quad(quads, q);
        for (int32_t v : c) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, TubeVertexCount);
            ++uses[v];
        }
        const int32_t ring = q / SideCount;
        const int32_t next = (ring + 1) % RingCount;
        EXPECT_EQ(c[0], q);
        EXPECT_EQ(c[0] / SideCount, ring);
        EXPECT_EQ(c[1] / SideCount, ring);
        EXPECT_EQ(c[2] / SideCount, next);
        EXPECT_EQ(c[3] / SideCount, next);
        EXPECT_EQ((c[0] + 1) % SideCount, c[1] % SideCount);
        EXPECT_EQ((c[3] + 1) % SideCount, c[2] % SideCount);
    }
    for (int32_t v = 0; v < TubeVertexCount; ++v) {
        EXPECT_EQ(uses[v], 4) << "vertex " << v;
    }
}

// Small fixtures for the search rule: side 0 of the searched ring sits at the
// origin and the next ring's sides at chosen points.
namespace {

struct OffsetCase {
    const char* name;
    int32_t ring;
    // Candidates not listed lie far away.
    std::vector<std::pair<int32_t, VertexPosition>> candidates;
    int32_t expected;
};

int32_t SearchFixture(const OffsetCase& c) {
    std::vector<VertexPosition> positions(TubeVertexCount, VertexPosition{50.0f, 50.0f, 50.0f});
    const int32_t base = SideCount * c.ring;
    positions[base] = VertexPosition{0.0f, 0.0f, 0.0f};
    const int32_t next = (base + SideCount) % TubeVertexCount;
    for (int32_t m = 0; m < SideCount; ++m) {
        positions[next + m] = VertexPosition{10.0f, 0.0f, static_cast<float>(m)};
    }
    for (const auto& [m, p] : c.candidates) {
        positions[next + m] = p;
    }
    // The table is exactly sized: a last ring that failed to wrap would read
    // past its end (caught by ASan natively) instead of ring 0.
    return FindRingOffset(positions.data(), TubeVertexCount, c.ring);
}

// Every side of the next ring at the same point.
std::vector<std::pair<int32_t, VertexPosition>> AllAt(const VertexPosition& point) {
    std::vector<std::pair<int32_t, VertexPosition>> all;
    for (int32_t m = 0; m < SideCount; ++m)
        all.emplace_back(m, point);
    return all;
}

} // namespace

// The sides named by SideCount, so that the cases hold for any count (for
// the design's 16: sides 9, 4 and 11, 3 and 7, 15, 6, 13).
TEST(FindRingOffset, SearchRule) {
    const VertexPosition one{1.0f, 0.0f, 0.0f};
    const VertexPosition oneOtherWay{0.0f, 0.0f, -1.0f};
    const VertexPosition half{0.5f, 0.0f, 0.0f};
    // 0.6^2 + 0.8^2 in floats is a little above 1 at extended precision but
    // rounds to exactly 1.0f, the same as `one`.
    const VertexPosition justOverOne{0.6f, 0.8f, 0.0f};
    const OffsetCase cases[] = {
        {"all equal keeps offset 0", 5, AllAt(one), 0},
        {"strictly nearer later side wins", 5, {{0, one}, {SideCount - 7, half}}, SideCount - 7},
        {"tie goes to the lower offset",
         5,
         {{SideCount / 4, half}, {SideCount - 5, half}},
         SideCount / 4},
        {"tie between different points", 5, {{3, one}, {SideCount / 2 - 1, oneOtherWay}}, 3},
        {"last side can win", 20, {{SideCount - 1, half}}, SideCount - 1},
        {"distances compared as floats", 5, {{0, justOverOne}, {2, one}}, 0},
        {"last ring searches ring 0",
         RingCount - 1,
         {{SideCount / 2 - 2, half}},
         SideCount / 2 - 2},
        {"ring 0 searches ring 1", 0, {{SideCount - 3, half}}, SideCount - 3},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(SearchFixture(c), c.expected) << c.name;
    }
}

// The offset shifts the next ring's corners, reversed, wrapping round the ring.
TEST(AssembleQuads, OffsetShiftsTheNextRing) {
    // Every ring a copy of ring 0 turned by three sides against the previous:
    // side j of ring r sits where side (j - 3r) mod S of ring 0 does, so
    // side 3 of the next ring is nearest to side 0.
    std::vector<VertexPosition> positions(TubeVertexCount);
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        for (int32_t side = 0; side < SideCount; ++side) {
            const int32_t turned = ((side - 3 * ring) % SideCount + SideCount) % SideCount;
            const double angle = turned * 2 * 3.14159265358979 / SideCount;
            positions[SideCount * ring + side] =
                VertexPosition{static_cast<float>(std::cos(angle)),
                               static_cast<float>(std::sin(angle)), 0.01f * ring};
        }
    }
    QuadList quads;
    AssembleQuads(positions.data(), TubeVertexCount, quads.indices.data(), quads.count);
    ASSERT_EQ(quads.count, QuadCapacity);
    using Corners = std::array<int32_t, 4>;
    // Written for S sides a ring (for the design's 16: quad 0 is
    // {0, 1, 20, 19}, quad 13 {13, 14, 17, 16}, quad 15 {15, 0, 19, 18},
    // quad 82 {82, 83, 102, 101}).
    const int32_t S = SideCount;
    EXPECT_EQ(Quad(quads, 0), (Corners{0, 1, S + 4, S + 3}));
    EXPECT_EQ(Quad(quads, S - 3), (Corners{S - 3, S - 2, S + 1, S}));
    EXPECT_EQ(Quad(quads, S - 1), (Corners{S - 1, 0, S + 3, S + 2}));
    EXPECT_EQ(Quad(quads, 5 * S + 2), (Corners{5 * S + 2, 5 * S + 3, 6 * S + 6, 6 * S + 5}));
    // The last ring closes onto ring 0, turned against it by 3 sides for
    // each ring before: side 0 there is nearest to side (3 - 3 RingCount)
    // mod S of ring 0.
    const int32_t last = QuadCapacity - 1;
    const int32_t closing = ((3 - 3 * RingCount) % S + S) % S;
    EXPECT_EQ(Quad(quads, last), (Corners{last, last - S + 1, closing, (closing + S - 1) % S}));
}
