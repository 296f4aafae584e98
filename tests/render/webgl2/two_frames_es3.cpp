// The ES 3 side: colour read as RGBA, the stencil made visible by a pass of
// the test's own.
#include "tests/render/webgl2/two_frames.h"

#include <GLES3/gl3.h>

namespace {

// A triangle over the whole viewport from gl_VertexID alone, in white.
const char* const PaintVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
const char* const PaintFragment = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() {
    colour = vec4(1.0);
}
)";

GLuint PaintProgram() {
    // Kept between calls, but a program belongs to the context it was made in. glIsProgram asks
    // the current context, and a name unknown there leads to a fresh build.
    static GLuint program = 0;
    if (program != 0 && glIsProgram(program))
        return program;
    program = glCreateProgram();
    const char* sources[2] = {PaintVertex, PaintFragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        const GLuint shader = glCreateShader(kinds[i]);
        glShaderSource(shader, 1, &sources[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is only marked for deletion here; it lives on until the program lets
        // go of it, so the link below still works.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

std::vector<Rgb8> ReadRgb() {
    const size_t count = static_cast<size_t>(SurfaceWidth) * SurfaceHeight;
    std::vector<uint8_t> rgba(4 * count);
    // RGBA pixels are four bytes each, so an alignment of 4 adds no padding and pixel i starts at
    // byte 4 * i.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, SurfaceWidth, SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<Rgb8> rgb(count);
    for (size_t i = 0; i < count; ++i)
        rgb[i] = Rgb8{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
    return rgb;
}

} // namespace

Frame ReadEs3Frame() {
    glFinish();
    Frame frame;
    // The colours must be read first, because the pass below clears and paints over the same
    // colour buffer.
    frame.colour = ReadRgb();

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glViewport(0, 0, SurfaceWidth, SurfaceHeight);
    // The triangle lies at depth 0 and could fail against the depths the scene left behind, which
    // would look like an unset stencil.
    glDisable(GL_DEPTH_TEST);
    // Only the colour is cleared, so the stencil survives for the pass. The check for red 255
    // below needs a clear colour whose red is less than full.
    glClear(GL_COLOR_BUFFER_BIT);
    // Paints only where the stencil's lowest bit is 1. The stencil test is not switched on here,
    // so the pass relies on it being enabled already.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUseProgram(PaintProgram());
    glBindVertexArray(0);
    // Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
    // clip square, so no vertex buffer is needed.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    const std::vector<Rgb8> painted = ReadRgb();
    frame.stencil.resize(painted.size());
    for (size_t i = 0; i < painted.size(); ++i)
        frame.stencil[i] = painted[i][0] == 255;

    glEnable(GL_DEPTH_TEST);
    glUseProgram(static_cast<GLuint>(program));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return frame;
}

unsigned Es3Error() {
    // Reading an error also clears it, so a second call does not report the same one again.
    return glGetError();
}
