// The GL the tests rely on: a real context with depth and a stencil buffer,
// whose pixels can be read back.
#include "tests/support/gl_context.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Clears to the colour and reads one pixel back from the middle.
void ExpectClearReadsBack(float red, float green, float blue, int size) {
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], red > 0.5f ? 255 : 0);
    EXPECT_EQ(pixel[1], green > 0.5f ? 255 : 0);
    EXPECT_EQ(pixel[2], blue > 0.5f ? 255 : 0);
}

} // namespace

TEST(TestGlContext, GivesACurrentContextWithDepthAndStencil) {
    TestGlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    EXPECT_GE(gl.stencilBits(), 1);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    // The fixed-function pipeline the exe draws with is there.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    float matrix[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 1.0f);
    EXPECT_EQ(matrix[14], 3.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ExpectClearReadsBack(1.0f, 0.0f, 0.0f, 64);
    std::printf("GL_RENDERER: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

#ifndef _WIN32
static const char* Version() {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

TEST(TestGlContext, GivesAnEs3ContextBesideADesktopOne) {
    TestGlContext desktop(32, 32, TestGlKind::Desktop);
    ASSERT_TRUE(desktop.ok());
    ExpectClearReadsBack(0.0f, 1.0f, 0.0f, 32);

    TestGlContext es(48, 48, TestGlKind::Es3);
    ASSERT_TRUE(es.ok());
    ASSERT_NE(Version(), nullptr);
    EXPECT_EQ(std::strncmp(Version(), "OpenGL ES 3", 11), 0) << Version();
    EXPECT_GE(es.stencilBits(), 1);
    ExpectClearReadsBack(0.0f, 0.0f, 1.0f, 48);

    // Each keeps its own buffer: back on the desktop context, its green stays.
    ASSERT_TRUE(desktop.makeCurrent());
    EXPECT_NE(std::strncmp(Version(), "OpenGL ES", 9), 0) << Version();
    unsigned char pixel[4] = {};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
}
#endif
