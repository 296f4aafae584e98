// What the shape's display list holds, read back from a real GL by replaying
// it in feedback mode: every quad, every corner's position and colour.
#include "tests/support/gl_context.h"

#include "gl/gl.h"
#ifndef _WIN32
#include <EGL/egl.h>
#endif
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/state.h"
#include "mesh/quads.h"
#include "mesh/shape_list.h"
#include "tests/mesh/tube_fixture.h"
#include "tests/mesh/tube_model.h"

namespace {

struct FedBackVertex {
    float x, y, z;    // back in model space
    float r, g, b, a; // as fed back
};

constexpr int ViewSize = 64;
// Orthographic box wider than the tube (every vertex lies within 7.4 of the
// origin), so nothing is clipped and feedback sees every corner unchanged.
constexpr double BoxHalf = 8.0;

// Window coordinates of the ortho box back to model coordinates.
float ModelX(float windowX) {
    return static_cast<float>((windowX / (ViewSize / 2.0) - 1.0) * BoxHalf);
}
float ModelZ(float windowDepth) {
    return static_cast<float>(BoxHalf * (1.0 - 2.0 * windowDepth));
}

// glClampColor (GL 3.0, or ARB_color_buffer_float), or null where the GL
// lacks it. Looked up at run time: opengl32 exports only GL 1.1.
using ClampColorProc = void(APIENTRY*)(GLenum target, GLenum clamp);
ClampColorProc LookUpClampColor() {
#ifdef _WIN32
    PROC found = wglGetProcAddress("glClampColor");
    if (found == nullptr) {
        found = wglGetProcAddress("glClampColorARB");
    }
#else
    __eglMustCastToProperFunctionPointerType found = eglGetProcAddress("glClampColor");
    if (found == nullptr) {
        found = eglGetProcAddress("glClampColorARB");
    }
#endif
    ClampColorProc proc = nullptr;
    static_assert(sizeof proc == sizeof found);
    std::memcpy(&proc, &found, sizeof proc);
    return proc;
}
constexpr GLenum ClampVertexColor = 0x891A; // GL_CLAMP_VERTEX_COLOR

// Replays the list in GL_FEEDBACK / GL_3D_COLOR and splits the buffer into
// polygons. Fails the test on any token other than a polygon.
std::vector<std::vector<FedBackVertex>> ReplayInFeedback(GLuint list) {
    glViewport(0, 0, ViewSize, ViewSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-BoxHalf, BoxHalf, -BoxHalf, BoxHalf, -BoxHalf, BoxHalf);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    std::vector<GLfloat> buffer(1 << 17);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<std::vector<FedBackVertex>> polygons;
    EXPECT_GT(used, 0) << "feedback buffer overflowed or stayed empty";
    GLint at = 0;
    while (at < used) {
        const GLint token = static_cast<GLint>(buffer[at++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token << " at " << at - 1;
            break;
        }
        const GLint count = static_cast<GLint>(buffer[at++]);
        std::vector<FedBackVertex> polygon;
        for (GLint i = 0; i < count; ++i, at += 7) {
            const GLfloat* v = &buffer[at];
            polygon.push_back({ModelX(v[0]), ModelX(v[1]), ModelZ(v[2]), v[3], v[4], v[5], v[6]});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// Which of the quad's four corners this fed-back vertex is.
int NearestCorner(const FedBackVertex& fed, const int32_t* corners, const TubeTable& tube) {
    int best = 0;
    float bestDistance = 1e30f;
    for (int c = 0; c < QuadCorners; ++c) {
        const VertexPosition& p = tube.positions[corners[c]];
        const float dx = fed.x - p.x, dy = fed.y - p.y, dz = fed.z - p.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

float Clamped(float value) {
    return value > 1.0f ? 1.0f : value;
}

class ShapeListGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        SetFpuControlWord(ProgramFpuControlWord);
        tube = MakeTube(2.0f, 4.0f, 1.0f);
        quads.resize(QuadCorners * QuadCapacity);
        AssembleQuads(tube.positions.data(), tube.vertexCount, quads.data(), quadCount);
    }
    TestGlContext gl{ViewSize, ViewSize};
    TubeTable tube;
    std::vector<int32_t> quads;
    int32_t quadCount = -1;
};

} // namespace

// Compiling must not run the commands: the current colour stays as it was,
// and the list is closed again afterwards.
TEST_F(ShapeListGlTest, CompilesOneClosedListWithoutExecutingIt) {
    shapeList = 0;
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    BuildShapeList(2.0f, 4.0f, 1.0f);
    EXPECT_NE(shapeList, 0u);
    EXPECT_TRUE(glIsList(shapeList));
    GLint open = -1;
    glGetIntegerv(GL_LIST_INDEX, &open);
    EXPECT_EQ(open, 0);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_EQ(colour[2], 0.75f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mesa feeds a quad back as two triangles; which diagonal it cuts along is
// its own choice. Each pair must still be made of the quad's four corners,
// keep their winding, and carry each corner's position and colour, red
// doubled: (2k, k, k), or with clamping on, each channel at most 1.
// Returns how many corners had 2k above 1.
int ExpectQuadsFedBack(const std::vector<std::vector<FedBackVertex>>& triangles,
                       const std::vector<int32_t>& quads, int32_t quadCount, const TubeTable& tube,
                       bool clamped) {
    EXPECT_EQ(quadCount, QuadCapacity);
    EXPECT_EQ(triangles.size(), 2u * static_cast<size_t>(quadCount));
    if (triangles.size() != 2u * static_cast<size_t>(quadCount)) {
        return 0;
    }
    const auto shown = [clamped](float value) { return clamped ? Clamped(value) : value; };
    int brightReds = 0;
    for (int32_t q = 0; q < quadCount; ++q) {
        SCOPED_TRACE(testing::Message() << "quad " << q);
        const int32_t* corners = &quads[QuadCorners * q];
        bool covered[QuadCorners] = {};
        for (int half = 0; half < 2; ++half) {
            const std::vector<FedBackVertex>& triangle = triangles[2 * q + half];
            EXPECT_EQ(triangle.size(), 3u);
            if (triangle.size() != 3u) {
                return brightReds;
            }
            int cornerOf[3];
            for (int i = 0; i < 3; ++i) {
                const FedBackVertex& fed = triangle[i];
                cornerOf[i] = NearestCorner(fed, corners, tube);
                const int32_t v = corners[cornerOf[i]];
                covered[cornerOf[i]] = true;
                const VertexPosition& p = tube.positions[v];
                const float k = tube.colours[v].red;
                const bool same = std::fabs(fed.x - p.x) < 1e-4f &&
                                  std::fabs(fed.y - p.y) < 1e-4f &&
                                  std::fabs(fed.z - p.z) < 1e-4f && fed.r == shown(2.0f * k) &&
                                  fed.g == shown(k) && fed.b == shown(k) && fed.a == 1.0f;
                if (!same) {
                    ADD_FAILURE() << "corner " << cornerOf[i] << " (vertex " << v
                                  << ") fed back as (" << fed.x << ", " << fed.y << ", " << fed.z
                                  << ") colour (" << fed.r << ", " << fed.g << ", " << fed.b << ", "
                                  << fed.a << "), expected (" << p.x << ", " << p.y << ", " << p.z
                                  << ") colour (" << shown(2.0f * k) << ", " << shown(k) << ", "
                                  << shown(k) << ", 1)";
                    return brightReds;
                }
                brightReds += 2.0f * k > 1.0f;
            }
            // Three different corners, visited forwards round the quad: the
            // steps between them add up to one turn, not two.
            const int turn = (cornerOf[1] - cornerOf[0] + 4) % 4 +
                             (cornerOf[2] - cornerOf[1] + 4) % 4 +
                             (cornerOf[0] - cornerOf[2] + 4) % 4;
            if (turn != 4) {
                ADD_FAILURE() << "triangle of corners " << cornerOf[0] << cornerOf[1] << cornerOf[2]
                              << " does not run forwards round the quad";
                return brightReds;
            }
        }
        for (int c = 0; c < QuadCorners; ++c) {
            if (!covered[c]) {
                ADD_FAILURE() << "corner " << c << " missing";
                return brightReds;
            }
        }
    }
    return brightReds;
}

// As the demo draws it: fixed-function GL clamps vertex colours, so red shows
// as min(2k, 1) and green and blue as min(k, 1).
TEST_F(ShapeListGlTest, FeedbackShowsEveryQuadWithItsCornersAndClampedColours) {
    BuildShapeList(2.0f, 4.0f, 1.0f);
    const auto triangles = ReplayInFeedback(shapeList);
    // The clamp was really exercised, not just assumed.
    EXPECT_GT(ExpectQuadsFedBack(triangles, quads, quadCount, tube, true), 0);
}

// With vertex-colour clamping switched off, feedback shows what the list
// really holds: red exactly twice the stored value, also where that is
// above 1.
TEST_F(ShapeListGlTest, FeedbackShowsTheRecordedColoursUnclamped) {
    const ClampColorProc clampColor = LookUpClampColor();
    if (clampColor == nullptr) {
        GTEST_SKIP() << "this GL cannot switch vertex-colour clamping off";
    }
    BuildShapeList(2.0f, 4.0f, 1.0f);
    clampColor(ClampVertexColor, GL_FALSE);
    const auto triangles = ReplayInFeedback(shapeList);
    clampColor(ClampVertexColor, GL_TRUE);
    EXPECT_GT(ExpectQuadsFedBack(triangles, quads, quadCount, tube, false), 0);
}

TEST_F(ShapeListGlTest, KnownVertexIsRecordedWithDoubledRed) {
    BuildShapeList(2.0f, 4.0f, 1.0f);
    const auto triangles = ReplayInFeedback(shapeList);
    ASSERT_GE(triangles.size(), 2u);
    // Vertex 0 is the first corner of quad 0, so it is among the first pair;
    // where it lies and its grey are the model's (tube_model.h). Its k is
    // about 0.44: 2k stays below 1 and the fed-back colour is the recorded one.
    const ModelTube& model = DemoModelTube();
    const ModelPoint& p = model.positions[0];
    const double k = model.greys[0];
    const FedBackVertex* v0 = nullptr;
    for (int half = 0; half < 2; ++half) {
        for (const FedBackVertex& fed : triangles[half]) {
            if (std::fabs(fed.x - p.x) < 1e-4 && std::fabs(fed.y - p.y) < 1e-4 &&
                std::fabs(fed.z - p.z) < 1e-4) {
                v0 = &fed;
            }
        }
    }
    ASSERT_NE(v0, nullptr) << "vertex 0, at (" << p.x << ", " << p.y << ", " << p.z
                           << ") in the model, is not in quad 0";
    EXPECT_NEAR(v0->r, 2 * k, 1e-5);
    EXPECT_NEAR(v0->g, k, 1e-5);
    EXPECT_NEAR(v0->b, k, 1e-5);
}
