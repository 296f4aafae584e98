// Milliseconds per frame for DrawScene at 800 x 600 with the real shape and a
// 256 x 256 picture, beside the shape's list alone and the picture square
// alone, each finished with glFinish so that the GL's work is counted.
//   draw_scene_bench.exe [frames]
#include "tests/support/gl_context.h"

#include "core/fault.h"
#include "core/state.h"
#include "mesh/shape_list.h"
#include "render/gl.h"
#include "render/scene.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Seconds() {
    LARGE_INTEGER now, rate;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&rate);
    return static_cast<double>(now.QuadPart) / static_cast<double>(rate.QuadPart);
}

template <typename Frame> double MillisecondsPerFrame(int frames, Frame frame) {
    frame(0);
    glFinish();
    const double start = Seconds();
    for (int i = 0; i < frames; ++i) {
        frame(i);
        glFinish();
    }
    return (Seconds() - start) * 1000.0 / frames;
}

void MakePicture() {
    std::vector<unsigned char> texels(256 * 256 * 3);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<unsigned char>(i * 7 / 3);
    glGenTextures(1, &backgroundTexture);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (frames <= 0)
        return 2;
    TestGlContext gl(800, 600);
    if (!gl.ok()) {
        std::printf("no GL context\n");
        return 1;
    }
    SetFpuControlWord(ProgramFpuControlWord);
    // InitScene's state, with a picture made here instead of read from disk.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    BuildShapeList(2.0f, 4.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    MakePicture();
    ResizeScene(800, 600);

    const double whole = MillisecondsPerFrame(frames, [](int i) {
        elapsedTime = i * 16;
        DrawScene();
    });
    const double shapeAlone = MillisecondsPerFrame(frames, [](int i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -20.0f);
        glRotatef(static_cast<float>(i * 1.6), 1.0f, 0.0f, 0.0f);
        glRotatef(static_cast<float>(i * 2.0), 0.0f, 1.0f, 0.0f);
        glCallList(shapeList);
    });
    const double squareAlone = MillisecondsPerFrame(frames, [](int) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColor3f(1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -20.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-5.0f, -5.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(5.0f, -5.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(5.0f, 5.0f, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-5.0f, 5.0f, 0.0f);
        glEnd();
    });
    std::printf("GL_RENDERER %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("frames %d at 800 x 600, each finished with glFinish\n", frames);
    std::printf("DrawScene            %8.3f ms/frame  (%.0f frames/s)\n", whole, 1000.0 / whole);
    std::printf("shape list alone     %8.3f ms/frame\n", shapeAlone);
    std::printf("picture square alone %8.3f ms/frame (whole square, no stencil mask)\n",
                squareAlone);
    return 0;
}
