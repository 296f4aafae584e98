// The tube ready to draw: the vertex table the tube tests check, each colour
// with red doubled and unclamped, and the quads the quad tests check.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mesh/tube_mesh.h"
#include "tests/mesh/tube_fixture.h"
#include "tests/mesh/tube_model.h"

namespace {

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct TubeMesh {
    // Heap-held and exactly sized, so that ASan sees any write past the end.
    std::vector<TubeVertex> vertices = std::vector<TubeVertex>(TubeVertexCount);
    std::vector<int32_t> quadIndices = std::vector<int32_t>(QuadCorners * QuadCapacity);
    int32_t vertexCount = -1;
    int32_t quadCount = -1;
};

} // namespace

TEST_F(DemoTubeTest, MeshHoldsTheTableWithRedDoubled) {
    TubeMesh mesh;
    BuildTubeMesh(2.0f, 4.0f, 1.0f, mesh.vertices.data(), mesh.vertexCount, mesh.quadIndices.data(),
                  mesh.quadCount);
    ASSERT_EQ(mesh.vertexCount, TubeVertexCount);
    ASSERT_EQ(mesh.quadCount, QuadCapacity);

    bool redBeyondOne = false;
    for (int32_t v = 0; v < TubeVertexCount; ++v) {
        SCOPED_TRACE(v);
        const TubeVertex& got = mesh.vertices[static_cast<size_t>(v)];
        const VertexPosition& p = tube.positions[static_cast<size_t>(v)];
        const VertexColour& c = tube.colours[static_cast<size_t>(v)];
        EXPECT_EQ(Bits(got.x), Bits(p.x));
        EXPECT_EQ(Bits(got.y), Bits(p.y));
        EXPECT_EQ(Bits(got.z), Bits(p.z));
        EXPECT_EQ(Bits(got.red), Bits(2.0f * c.red));
        EXPECT_EQ(Bits(got.green), Bits(c.green));
        EXPECT_EQ(Bits(got.blue), Bits(c.blue));
        redBeyondOne = redBeyondOne || got.red > 1.0f;
    }
    // Unclamped, as the exe passes them: some reds go above one.
    EXPECT_TRUE(redBeyondOne);

    std::vector<int32_t> quads(QuadCorners * QuadCapacity);
    int32_t quadCount = -1;
    AssembleQuads(tube.positions.data(), tube.vertexCount, quads.data(), quadCount);
    EXPECT_EQ(mesh.quadIndices, quads);
    using Corners = std::array<int32_t, 4>;
    const auto quad = [&](int32_t q) {
        const int32_t* corner = &mesh.quadIndices[static_cast<size_t>(QuadCorners * q)];
        return Corners{corner[0], corner[1], corner[2], corner[3]};
    };
    const ModelTube& model = DemoModelTube();
    EXPECT_EQ(quad(0), ModelQuadOf(model, 0, 0));
    EXPECT_EQ(quad(QuadCapacity - 1), ModelQuadOf(model, RingCount - 1, SideCount - 1));
}
