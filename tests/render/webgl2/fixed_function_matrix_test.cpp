// The WebGL 2 renderer's matrices against the ones the GL 1.1 path has GL and
// GLU make: read back from a desktop GL context after the real ResizeScene,
// built with glTranslatef and glRotatef as DrawScene builds them, and the
// real DrawScene's vertices caught in feedback mode, projected to the window.
// A check that the two renderers agree, not a model of the scene: both sides
// take the scene's own constants (render/scene_constants.h).
#include "render/scene.h"
#include "render/scene_constants.h"
#include "render/webgl2/scene_matrices.h"
#include "tests/support/gl_context.h"

#include "core/state.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct Size {
    int32_t width, height;
};

class FixedFunctionMatrixTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(context.ok()); }
    TestGlContext context{64, 64, TestGlKind::Desktop};
};

Matrix4 ReadGlMatrix(GLenum which) {
    Matrix4 read{};
    glGetFloatv(which, read.m);
    return read;
}

void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, double relative) {
    for (int i = 0; i < 16; ++i) {
        const double scale = std::fmax(1.0, std::fabs(static_cast<double>(expected.m[i])));
        EXPECT_NEAR(expected.m[i], actual.m[i], relative * scale) << "entry " << i;
    }
}

TEST_F(FixedFunctionMatrixTest, ProjectionIsWhatResizeSceneLeaves) {
    const Size sizes[] = {{800, 600}, {640, 0},   {0, 0},     {1, 1},         {1920, 1080},
                          {300, 700}, {1, 65535}, {65535, 1}, {65535, 65535}, {799, 601}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ResizeScene(size.width, size.height);
        ExpectMatrixNear(ReadGlMatrix(GL_PROJECTION_MATRIX),
                         SceneProjection(size.width, size.height), 1e-6);
    }
}

TEST_F(FixedFunctionMatrixTest, ModelViewIsWhatTranslateAndRotateMake) {
    for (int32_t time : {0, 1, 999, 1000, 1234, 3600, 5000, -2500, 59999}) {
        SCOPED_TRACE(testing::Message() << "elapsedTime " << time);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, SceneDepth);
        glPushMatrix();
        glRotatef(TurnDegrees(time, MillisecondsPerDegreeX), 1.0f, 0.0f, 0.0f);
        glRotatef(TurnDegrees(time, MillisecondsPerDegreeY), 0.0f, 1.0f, 0.0f);
        ExpectMatrixNear(ReadGlMatrix(GL_MODELVIEW_MATRIX), ShapeModelView(time), 1e-5);
        glPopMatrix();
        ExpectMatrixNear(ReadGlMatrix(GL_MODELVIEW_MATRIX), SquareModelView(), 1e-6);
    }
}

// Points of the shape's space, all in view at every turn.
constexpr std::array<std::array<float, 3>, 5> Probes = {{
    {0.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 0.0f},
    {0.0f, 2.0f, 0.0f},
    {0.0f, 0.0f, 3.0f},
    {2.5f, -1.5f, 1.0f},
}};

// Window coordinates, as feedback mode reports them.
std::array<double, 3> ToWindow(const Matrix4& transform, const std::array<float, 3>& p,
                               const Size& viewport) {
    double clip[4] = {};
    for (int row = 0; row < 4; ++row)
        clip[row] = transform.m[row] * p[0] + transform.m[4 + row] * p[1] +
                    transform.m[8 + row] * p[2] + transform.m[12 + row];
    return {(clip[0] / clip[3] + 1.0) / 2.0 * viewport.width,
            (clip[1] / clip[3] + 1.0) / 2.0 * viewport.height, (clip[2] / clip[3] + 1.0) / 2.0};
}

void ExpectWindowNear(const std::array<double, 3>& expected, const GLfloat* actual) {
    EXPECT_NEAR(expected[0], actual[0], 2e-3);
    EXPECT_NEAR(expected[1], actual[1], 2e-3);
    EXPECT_NEAR(expected[2], actual[2], 1e-5);
}

TEST_F(FixedFunctionMatrixTest, DrawScenesVerticesLandWhereTheProductPutsThem) {
    // The shape's list replaced by points, so that feedback shows where the
    // real frame's transformation takes them.
    const GLuint probeList = glGenLists(1);
    glNewList(probeList, GL_COMPILE);
    glBegin(GL_POINTS);
    for (const auto& p : Probes)
        glVertex3f(p[0], p[1], p[2]);
    glEnd();
    glEndList();
    shapeList = probeList;

    struct Case {
        Size size;
        int32_t time;
    };
    const Case cases[] = {{{800, 600}, 0},     {{800, 600}, 1234},  {{800, 600}, 5000},
                          {{1920, 1080}, 777}, {{640, 480}, -3000}, {{1000, 1000}, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width << " x " << c.size.height << " at " << c.time);
        ResizeScene(c.size.width, c.size.height);
        elapsedTime = c.time;
        std::vector<GLfloat> feedback(4096);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        DrawScene();
        const GLint used = glRenderMode(GL_RENDER);
        ASSERT_GT(used, 0);

        const Matrix4 projection = SceneProjection(c.size.width, c.size.height);
        const Matrix4 shape = Matrix4Product(projection, ShapeModelView(c.time));
        const Matrix4 square = Matrix4Product(projection, SquareModelView());
        size_t points = 0;
        int polygons = 0;
        for (GLint at = 0; at < used;) {
            const auto token = static_cast<GLint>(feedback[at]);
            if (token == GL_POINT_TOKEN) {
                ASSERT_LT(points, Probes.size());
                ExpectWindowNear(ToWindow(shape, Probes[points], c.size), &feedback[at + 1]);
                ++points;
                at += 4;
            } else if (token == GL_POLYGON_TOKEN) {
                // The square comes as two triangles or one quad; each corner
                // fed back must be one of the square's, projected.
                const auto n = static_cast<GLint>(feedback[at + 1]);
                for (GLint v = 0; v < n; ++v) {
                    const GLfloat* got = &feedback[at + 2 + 3 * v];
                    double nearest = 1e9;
                    for (const SquareCorner& corner : SquareCorners) {
                        const auto want = ToWindow(square, {corner.x, corner.y, corner.z}, c.size);
                        nearest = std::fmin(nearest, std::hypot(want[0] - got[0], want[1] - got[1],
                                                                want[2] - got[2]));
                    }
                    EXPECT_LT(nearest, 2e-3) << "polygon vertex " << v;
                }
                ++polygons;
                at += 2 + 3 * n;
            } else {
                FAIL() << "unexpected feedback token " << token;
            }
        }
        EXPECT_EQ(Probes.size(), points);
        EXPECT_GT(polygons, 0);
    }
}

} // namespace
