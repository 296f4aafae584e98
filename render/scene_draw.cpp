// One frame: the tumbling shape only marks its silhouette in the stencil
// buffer, then the still background square shows through that mark.
#include "render/scene.h"

#include "core/state.h"
#include "render/gl_api.h"

namespace {

// Corners of the background square, counter-clockwise as seen from the eye,
// each with its texture coordinate: the whole picture once, upright.
struct Corner {
    GLfloat s, t;
    GLfloat x, y;
};
constexpr Corner SquareCorners[4] = {
    {0.0f, 0.0f, -5.0f, -5.0f},
    {1.0f, 0.0f, 5.0f, -5.0f},
    {1.0f, 1.0f, 5.0f, 5.0f},
    {0.0f, 1.0f, -5.0f, 5.0f},
};

// Degrees turned for the smoothed clock, formed at extended precision and
// not reduced to a single turn.
GLfloat AngleFor(int32_t milliseconds, long double millisecondsPerDegree) {
    return static_cast<GLfloat>(static_cast<long double>(milliseconds) / millisecondsPerDegree);
}

} // namespace

void DrawScene() {
    // Mask pass: every fragment of the shape, hidden or not, marks 1.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.LoadIdentity();
    gl.Translatef(0.0f, 0.0f, -20.0f);
    gl.Disable(GL_TEXTURE_2D);
    gl.StencilFunc(GL_ALWAYS, 1, 1);
    gl.StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    gl.PushMatrix();
    gl.Rotatef(AngleFor(elapsedTime, 10.0L), 1.0f, 0.0f, 0.0f);
    gl.Rotatef(AngleFor(elapsedTime, 8.0L), 0.0f, 1.0f, 0.0f);
    gl.CallList(shapeList);
    gl.PopMatrix();

    // Image pass: the shape's colours and depth go, its mark stays.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.StencilFunc(GL_EQUAL, 1, 1);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // White, so that the modulated picture keeps its colours rather than
    // taking the last colour of the shape's list.
    gl.Color3f(1.0f, 1.0f, 1.0f);
    gl.Enable(GL_TEXTURE_2D);
    gl.Begin(GL_QUADS);
    for (const Corner& corner : SquareCorners) {
        gl.TexCoord2f(corner.s, corner.t);
        gl.Vertex3f(corner.x, corner.y, 0.0f);
    }
    gl.End();
}
