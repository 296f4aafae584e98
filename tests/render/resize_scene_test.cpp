// ResizeScene through a real GL: the viewport, the projection it builds and
// the model-view matrix it leaves current and reset.
#include "tests/support/gl_context.h"

#include "gl/gl.h"
#include "render/scene.h"
#include "tests/render/frame_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMatrixNear(const Matrix& got, const Matrix& want) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6 * std::fmax(1.0, std::fabs(want[i]))) << "element " << i;
}

struct ViewportState {
    GLint box[4];
};

ViewportState ReadViewport() {
    ViewportState v{};
    glGetIntegerv(GL_VIEWPORT, v.box);
    return v;
}

GLint CurrentMatrixMode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

class ResizeSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        // What a previous size, a frame and a stray mode would leave behind.
        LoadClutter(GL_PROJECTION);
        LoadClutter(GL_MODELVIEW);
        glMatrixMode(GL_TEXTURE);
    }
    void TearDown() override {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    TestGlContext gl{FrameWidth, FrameHeight};
};

struct SizeCase {
    int32_t width, height;
    GLint viewport[4];
    double aspect;
};

// A height of 0 counts as 1, for the viewport and the aspect alike.
constexpr SizeCase SizeCases[] = {
    {800, 600, {0, 0, 800, 600}, 800.0 / 600.0},
    {640, 0, {0, 0, 640, 1}, 640.0},
    {600, 800, {0, 0, 600, 800}, 0.75},
    {1, 1, {0, 0, 1, 1}, 1.0},
};

TEST_F(ResizeSceneTest, SetsViewportAndPerspectiveAndLeavesModelViewReset) {
    for (const SizeCase& size : SizeCases) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        LoadClutter(GL_MODELVIEW);
        glMatrixMode(GL_TEXTURE);

        ResizeScene(size.width, size.height);

        const ViewportState v = ReadViewport();
        EXPECT_EQ(v.box[0], size.viewport[0]);
        EXPECT_EQ(v.box[1], size.viewport[1]);
        EXPECT_EQ(v.box[2], size.viewport[2]);
        EXPECT_EQ(v.box[3], size.viewport[3]);
        ExpectMatrixNear(ReadMatrix(GL_PROJECTION_MATRIX),
                         PerspectiveMatrix(45.0, size.aspect, 1.0, 100.0));
        EXPECT_EQ(CurrentMatrixMode(), GL_MODELVIEW);
        EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), IdentityMatrix());
    }
}

// A minimised window reports 0 x 0: the viewport becomes 0 x 1 and the aspect
// 0 goes to GLU unchanged. GLU declines a zero aspect (its matrix would
// divide by it) and leaves the projection as it was, which after the reset
// is the identity: the old projection must be gone all the same.
TEST_F(ResizeSceneTest, ZeroSizePassesAspectZeroWhichGluDeclines) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 0.0, 1.0, 100.0);
    ASSERT_EQ(ReadMatrix(GL_PROJECTION_MATRIX), IdentityMatrix())
        << "this GLU does not decline aspect 0; the expectation below rests on it";
    LoadClutter(GL_PROJECTION);
    glMatrixMode(GL_TEXTURE);

    ResizeScene(0, 0);

    const ViewportState v = ReadViewport();
    EXPECT_EQ(v.box[0], 0);
    EXPECT_EQ(v.box[1], 0);
    EXPECT_EQ(v.box[2], 0);
    EXPECT_EQ(v.box[3], 1);
    EXPECT_EQ(ReadMatrix(GL_PROJECTION_MATRIX), IdentityMatrix());
    EXPECT_EQ(CurrentMatrixMode(), GL_MODELVIEW);
    EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), IdentityMatrix());
}

} // namespace
