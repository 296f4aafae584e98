// DrawScene through a real GL: after a frame the stencil holds the shape's
// silhouette and the colour buffer shows the still picture only there, only
// inside the central square, black everywhere else.
#include "tests/support/gl_context.h"

#include "core/fault.h"
#include "core/state.h"
#include "mesh/shape_list.h"
#include "gl/gl.h"
#include "render/scene.h"
#include "tests/render/frame_probe.h"
#include "tests/render/scene_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The state DrawScene relies on, set here by hand, with the real shape and a
// picture of four flat quarters that shows any flip, turn or tint.
class DrawSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        ASSERT_GE(gl.stencilBits(), 1);
        SetFpuControlWord(ProgramFpuControlWord);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_STENCIL_TEST);
        BuildShapeList(2.0f, 4.0f, 1.0f);
        backgroundTexture = MakeQuarterTexture();
        glEnable(GL_TEXTURE_2D);
        ResizeScene(FrameWidth, FrameHeight);
    }
    void TearDown() override { elapsedTime = 0; }

    // What the last frame, or anything else, may have left behind: DrawScene
    // must set all of it anew.
    static void Disturb() {
        glColor3f(0.5f, 0.0f, 1.0f);
        glDisable(GL_TEXTURE_2D);
        glStencilFunc(GL_NEVER, 0, 0);
        glStencilOp(GL_ZERO, GL_INVERT, GL_INCR);
        LoadClutter(GL_MODELVIEW);
    }

    TestGlContext gl{FrameWidth, FrameHeight};
};

// Clock values; the turns are the model's (scene_model.h): for 10 and 8
// milliseconds a degree, 0; 100 and 125; 123.4 and 154.25 (fractions of a
// degree, not an integer division); -100 and -125.
constexpr int32_t FrameCases[] = {0, 1000, 1234, -1000};

TEST_F(DrawSceneTest, PictureShowsExactlyThroughTheTurnedSilhouette) {
    std::vector<bool> previousCoverage;
    int coveredOutsideSquare = 0;
    for (const int32_t time : FrameCases) {
        SCOPED_TRACE(testing::Message() << "elapsedTime " << time);
        const std::vector<bool> coverage =
            ShapeCoverage(shapeList, ModelTurnX(time), ModelTurnY(time));
        Disturb();
        elapsedTime = time;

        DrawScene();

        const FrameVerdict verdict = JudgeFrame(coverage, ReadStencil(), ReadColour(), 1.5);
        EXPECT_TRUE(FrameIsExact(verdict, true));
        // Not vacuous: the picture shows, and black stays inside the square.
        EXPECT_GT(verdict.pictureShown, 5000);
        EXPECT_GT(verdict.blackInsideSquare, 5000);

        if (!previousCoverage.empty()) {
            EXPECT_NE(coverage, previousCoverage) << "the silhouette did not move";
        }
        previousCoverage = coverage;
        coveredOutsideSquare += verdict.coveredOutsideSquare;
    }
    // The shape reaches past the square in some frame, and stays black there.
    EXPECT_GT(coveredOutsideSquare, 0);
}

// After a frame: the picture pass's settings, and the model-view matrix with
// the step back alone, so the square never turns.
TEST_F(DrawSceneTest, LeavesThePicturePassStateAndOnlyTheStepBack) {
    elapsedTime = 1000;
    DrawScene();

    GLint value = 0;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    EXPECT_EQ(value, GL_EQUAL);
    glGetIntegerv(GL_STENCIL_REF, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    EXPECT_EQ(value, 1);
    for (GLenum op : {GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS}) {
        glGetIntegerv(op, &value);
        EXPECT_EQ(value, GL_KEEP);
    }
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    Matrix stepBack = IdentityMatrix();
    stepBack[14] = -20.0; // SceneDepth, written again: the step back as it is meant to be
    EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), stepBack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
