// The calls that record the demo's tube, worked out here from the shape's
// own rules rather than asked of the code under test: the ring offsets as
// listed for (2, 4, 1), the quad corners from them, and for each corner its
// colour with red doubled, then its position. The vertex table is the one
// the mesh tests check.
#pragma once

#include "tests/mesh/tube_fixture.h"
#include "tests/render/gl_recorder.h"

#include <array>
#include <cstdint>
#include <vector>

// The model writes the design's shape again rather than taking it from
// mesh/tube.h; a change there must say so here, not show as a read past a
// table's end.
static_assert(RingCount == 64,
              "the model is the design's 64 rings: RingCount (mesh/tube.h) is no longer 64");
static_assert(SideCount == 16, "the model is the design's 16 vertices round a ring: SideCount "
                               "(mesh/tube.h) is no longer 16");

// Offsets of rings 0 to 63 for fundamental 2, harmonic 4, radius 1.
constexpr int32_t DemoRingOffsets[64] = {0, 0, 0,  0,  0, 0, 0, 1, 1, 2, 1, 1, 0,  0,  0,  0,
                                         0, 1, 1,  1,  1, 0, 0, 0, 0, 0, 0, 0, 15, 15, 12, 15,
                                         0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,
                                         0, 0, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0,  15, 14, 12};

// The four corners of quad 16 * ring + side, in order.
inline std::array<int32_t, 4> ModelQuad(int32_t ring, int32_t side) {
    const int32_t base = 16 * ring;
    const int32_t m = DemoRingOffsets[ring];
    return {base + side, base + (side + 1) % 16, (base + 16 + (side + m + 1) % 16) % 1024,
            (base + 16 + (side + m) % 16) % 1024};
}

// glGenLists(1) handing out `list`, the list opened for compiling, the 4096
// colour and vertex pairs between one glBegin(GL_QUADS) and its glEnd, and
// the list closed.
inline std::vector<GlCall> ModelShapeListCalls(const TubeTable& tube, uint32_t list) {
    std::vector<GlCall> calls;
    calls.push_back(Call("glGenLists", {Int(1)}, {Int(list)}));
    calls.push_back(Call("glNewList", {Int(list), Enum(GL_COMPILE)}));
    calls.push_back(Call("glBegin", {Primitive(GL_QUADS)}));
    for (int32_t ring = 0; ring < 64; ++ring) {
        for (int32_t side = 0; side < 16; ++side) {
            for (int32_t v : ModelQuad(ring, side)) {
                const VertexColour& c = tube.colours[static_cast<size_t>(v)];
                const VertexPosition& p = tube.positions[static_cast<size_t>(v)];
                const float red = 2.0f * c.red;
                calls.push_back(Call("glColor3f", {Float(red), Float(c.green), Float(c.blue)}));
                calls.push_back(Call("glVertex3f", {Float(p.x), Float(p.y), Float(p.z)}));
            }
        }
    }
    calls.push_back(Call("glEnd"));
    calls.push_back(Call("glEndList"));
    return calls;
}
