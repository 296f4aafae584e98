// Milliseconds per frame for DrawScene at 800 x 600 with the real shape and a
// 256 x 256 picture, beside the shape's list alone and the picture square
// alone, each finished with glFinish so that the GL's work is counted.
//   draw_scene_bench.exe [frames]      (from its folder, beside background.bmp)
#include "tests/support/gl_context.h"

#include "core/fault.h"
#include "core/state.h"
#include "core/platform.h"
#include "gl/gl.h"
#include "render/scene.h"
#include "render/scene_constants.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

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

// Without the picture InitScene ends the program; say so here rather than
// in a box that nobody will close.
void PrintMessage(const char* text, const char* caption, unsigned) {
    std::printf("%s: %s\n", caption, text);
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
    platform.showMessage = PrintMessage;
    // As the demo starts: the projection, then the lasting state, the shape
    // and the demo's own picture, which the build puts beside this program.
    ResizeScene(800, 600);
    InitScene();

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
        glTranslatef(0.0f, 0.0f, SceneDepth);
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
        glTranslatef(0.0f, 0.0f, SceneDepth);
        glBegin(GL_QUADS);
        for (const SquareCorner& corner : SquareCorners) {
            glTexCoord2f(corner.s, corner.t);
            glVertex3f(corner.x, corner.y, corner.z);
        }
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
