// The GL state every frame relies on, the shape's display list and the
// background texture, made once with the window's context current.
#include "render/scene.h"

#include "core/counted_string.h"
#include "core/state.h"
#include "mesh/shape_list.h"
#include "gl/gl_api.h"
#include "render/scene_constants.h"
#include "texture/texture_file.h"

void InitScene(const char* pictureName) {
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.ShadeModel(GL_SMOOTH);
    gl.ClearDepth(1.0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_STENCIL_TEST);
    gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    BuildShapeList(TubeFundamentalAmplitude, TubeHarmonicAmplitude, TubeRadius);
    gl.Enable(GL_TEXTURE_2D);
    // Without a picture this does not return: it tells the user and ends.
    LoadTextureFile(MakeCountedString(pictureName), backgroundTexture);
    // DrawScene never binds; whatever the loader left bound, this is the one.
    gl.BindTexture(GL_TEXTURE_2D, backgroundTexture);
}
