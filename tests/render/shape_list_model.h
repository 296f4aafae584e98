// The calls that record the demo's tube, worked out here from the shape's
// own rules rather than asked of the code under test: the ring offsets of the
// model of (2, 4, 1) (tests/mesh/tube_model.h), the quad corners from them,
// and for each corner its colour with red doubled, then its position. The
// vertex table is the one the mesh tests check.
#pragma once

#include "tests/mesh/tube_fixture.h"
#include "tests/mesh/tube_model.h"
#include "tests/render/gl_recorder.h"

#include <array>
#include <cstdint>
#include <vector>

// The four corners of quad SideCount * ring + side, from the model's ring
// offsets (tests/mesh/tube_model.h).
inline std::array<int32_t, 4> ModelQuad(int32_t ring, int32_t side) {
    return ModelQuadOf(DemoModelTube(), ring, side);
}

// glGenLists(1) handing out `list`, the list opened for compiling, four
// colour and vertex pairs for each quad (4096 for 64 rings of 16) between one
// glBegin(GL_QUADS) and its glEnd, and the list closed.
inline std::vector<GlCall> ModelShapeListCalls(const TubeTable& tube, uint32_t list) {
    std::vector<GlCall> calls;
    calls.push_back(Call("glGenLists", {Int(1)}, {Int(list)}));
    calls.push_back(Call("glNewList", {Int(list), Enum(GL_COMPILE)}));
    calls.push_back(Call("glBegin", {Primitive(GL_QUADS)}));
    for (int32_t ring = 0; ring < RingCount; ++ring) {
        for (int32_t side = 0; side < SideCount; ++side) {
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
