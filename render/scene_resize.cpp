// Viewport and perspective for a new size, then the model-view matrix
// selected and reset for the frame.
#include "render/scene.h"

#include "gl/gl_api.h"
#include "render/scene_constants.h"

void ResizeScene(int32_t width, int32_t height) {
    // A minimised window reports height 0; keep the division defined.
    if (height == 0)
        height = 1;
    gl.Viewport(0, 0, width, height);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // Formed at extended precision, handed over as a double. A width of 0
    // passes aspect 0 on unchanged.
    const long double aspect = static_cast<long double>(width) / static_cast<long double>(height);
    gl.gluPerspective(FieldOfViewDegrees, static_cast<double>(aspect), NearDistance, FarDistance);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}
