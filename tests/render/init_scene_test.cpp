// InitScene through a real GL, with a background.bmp of the test's own in
// the working directory: the lasting state, the shape's list, the picture's
// texture, and a whole frame drawn from them.
#include "tests/support/gl_context.h"

#include "core/fault.h"
#include "core/platform.h"
#include "core/state.h"
#include "mesh/shape_list.h"
#include "gl/gl.h"
#include "render/scene.h"
#include "tests/render/frame_probe.h"
#include "tests/render/scene_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int PictureSize = 16;

class InitSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        SetFpuControlWord(ProgramFpuControlWord);
        // A folder per test, as ctest runs them side by side.
        home = std::filesystem::current_path();
        const std::filesystem::path folder =
            home / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        WriteQuarterBmp("background.bmp", PictureSize);
        shapeList = 0;
        backgroundTexture = 0;
        ResizeScene(FrameWidth, FrameHeight);
    }
    void TearDown() override {
        std::remove("background.bmp");
        std::filesystem::current_path(home);
        RestorePlatform();
        elapsedTime = 0;
    }
    std::filesystem::path home;
    TestGlContext gl{FrameWidth, FrameHeight};
};

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(InitSceneTest, LeavesTheLastingStateTheFramesRelyOn) {
    // Each setting turned away from the value wanted (and from GL's initial
    // value where that is the same), so that only InitScene can put it back.
    glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
    glShadeModel(GL_FLAT);
    glClearDepth(0.5);
    glDepthFunc(GL_GREATER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    InitScene();

    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 0.0f);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    GLdouble depth = 0.0;
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Left at GL's initial values, which the stencil pass relies on.
    EXPECT_EQ(Integer(GL_STENCIL_CLEAR_VALUE), 0);
    EXPECT_EQ(Integer(GL_STENCIL_WRITEMASK) & 1, 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // The list is the demo's tube, (2, 4, 1): the same silhouette as one
    // built here with those values, seen from three sides.
    const GLuint madeByInit = shapeList;
    ASSERT_TRUE(glIsList(madeByInit));
    BuildShapeList(2.0f, 4.0f, 1.0f);
    const GLuint reference = shapeList;
    shapeList = madeByInit;
    for (float angle : {0.0f, 90.0f, 217.0f}) {
        EXPECT_EQ(ShapeCoverage(madeByInit, angle, 0.5f * angle),
                  ShapeCoverage(reference, angle, 0.5f * angle))
            << "turned " << angle;
    }
    ASSERT_NE(backgroundTexture, 0u);
    EXPECT_NE(backgroundTexture, other);
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), backgroundTexture);
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    EXPECT_EQ(envMode, GL_MODULATE);

    // The texture is the picture from the working directory.
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, PictureSize);
    EXPECT_EQ(height, PictureSize);

    // No matrix touched: the projection for 800 x 600, model-view current.
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), IdentityMatrix());
    const Matrix want = PerspectiveMatrix(45.0, 800.0 / 600.0, 1.0, 100.0);
    const Matrix got = ReadMatrix(GL_PROJECTION_MATRIX);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "element " << i;
}

// The whole chain: file, texture, shape and frame. The picture shows upright
// and in its own colours through the silhouette; the linear filter blends
// within half a texel of the quarters' borders and of the square's edges.
TEST_F(InitSceneTest, FirstFramesShowThePictureThroughTheShape) {
    InitScene();
    const double halfTexel = 181.07 / PictureSize + 1.0;
    for (int32_t time : {0, 1000}) {
        SCOPED_TRACE(testing::Message() << "elapsedTime " << time);
        const std::vector<bool> coverage =
            ShapeCoverage(shapeList, ModelTurnX(time), ModelTurnY(time));
        elapsedTime = time;
        DrawScene();
        const FrameVerdict verdict = JudgeFrame(coverage, ReadStencil(), ReadColour(), halfTexel);
        EXPECT_TRUE(FrameIsExact(verdict, false));
        EXPECT_GT(verdict.pictureShown, 5000);
    }
}

// Without the picture, InitScene does not come back: the reader's box, the
// loader's box, exit code 1.
TEST_F(InitSceneTest, WithoutThePictureTheProgramEndsWithCode1) {
    std::remove("background.bmp");
    platform.showMessage = [](const char* text, const char* caption, unsigned) {
        std::fprintf(stderr, "[%s] %s; ", caption, text);
    };
    EXPECT_EXIT(
        {
            InitScene();
            std::fprintf(stderr, "InitScene returned\n");
        },
        testing::ExitedWithCode(1),
        "\\[BMP Unit\\] Error opening \"background.bmp; "
        "\\[Loading Textures\\] Unable to load background.bmp; $");
}

} // namespace
