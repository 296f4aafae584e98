// One frame: the tumbling shape only marks its silhouette in the stencil
// buffer, then the still background square shows through that mark.
#include "render/scene.h"

#include "core/state.h"
#include "gl/gl_api.h"
#include "render/scene_constants.h"

void DrawScene() {
    // Mask pass: every fragment of the shape, hidden or not, marks 1.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.LoadIdentity();
    gl.Translatef(0.0f, 0.0f, SceneDepth);
    gl.Disable(GL_TEXTURE_2D);
    gl.StencilFunc(GL_ALWAYS, 1, 1);
    gl.StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    gl.PushMatrix();
    gl.Rotatef(TurnDegrees(elapsedTime, MillisecondsPerDegreeX), 1.0f, 0.0f, 0.0f);
    gl.Rotatef(TurnDegrees(elapsedTime, MillisecondsPerDegreeY), 0.0f, 1.0f, 0.0f);
    gl.CallList(shapeList);
    gl.PopMatrix();

    // Image pass: the shape's colours and depth go, its mark stays. So the
    // tube's colours never reach the screen; only its silhouette does.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.StencilFunc(GL_EQUAL, 1, 1);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // White, so that the modulated picture keeps its colours rather than
    // taking the last colour of the shape's list.
    gl.Color3f(1.0f, 1.0f, 1.0f);
    gl.Enable(GL_TEXTURE_2D);
    gl.Begin(GL_QUADS);
    for (const SquareCorner& corner : SquareCorners) {
        gl.TexCoord2f(corner.s, corner.t);
        gl.Vertex3f(corner.x, corner.y, corner.z);
    }
    gl.End();
}
