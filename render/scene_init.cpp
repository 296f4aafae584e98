// The GL state every frame relies on, the shape's display list and the
// background texture, made once with the window's context current.
#include "render/scene.h"

#include "core/counted_string.h"
#include "core/state.h"
#include "mesh/shape_list.h"
#include "render/gl.h"
#include "texture/texture_file.h"

void InitScene() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    BuildShapeList(2.0f, 4.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    // Without a picture this does not return: it tells the user and ends.
    LoadTextureFile(MakeCountedString("background.bmp"), backgroundTexture);
    // DrawScene never binds; whatever the loader left bound, this is the one.
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
}
