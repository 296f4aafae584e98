// The GL the tests rely on: a real context with a stencil buffer.
#include "tests/support/gl_context.h"

#include <windows.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(TestGlContext, GivesACurrentContextWithDepthAndStencil) {
    TestGlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    EXPECT_GE(gl.stencilBits(), 1);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    std::printf("GL_RENDERER: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
