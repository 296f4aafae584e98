// What the WebGL 2 renderer's frame draws, counted by GL itself: every quad
// of the tube once, as two triangles, and the square as two. The design's
// tube is 64 rings of 16 quads, written here again on purpose.
#include "core/state.h"
#include "mesh/tube.h"
#include "render/webgl2/scene.h"
#include "tests/render/webgl2/two_frames.h"
#include "tests/support/gl_context.h"
#include "tests/texture/bmp_fixture.h"

#include <GLES3/gl32.h>
#include <gtest/gtest.h>

namespace {

constexpr GLuint DesignQuads = 64 * 16;

TEST(WebGlDrawCount, EveryQuadOnceAsTwoTrianglesAndTheSquare) {
    TestGlContext context(SurfaceWidth, SurfaceHeight, TestGlKind::Es3);
    ASSERT_TRUE(context.ok());
    FakeDisk disk;
    disk.add("background.bmp", QuarterBmp(8, 8, Quarters));
    ResizeWebGlScene(SurfaceWidth, SurfaceHeight);
    InitWebGlScene();
    ASSERT_EQ(0u, Es3Error());

    GLuint query = 0;
    glGenQueries(1, &query);
    elapsedTime = 1234;
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    DrawWebGlScene();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint triangles = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    ReleaseWebGlPicture();
    ASSERT_EQ(0u, Es3Error()) << "this ES context counts no primitives";
    EXPECT_EQ(triangles, 2 * DesignQuads + 2)
        << "the design's 64 rings of 16 quads and the square, each quad as two triangles; "
        << "RingCount (mesh/tube.h) is " << RingCount << ", SideCount " << SideCount;
}

} // namespace
