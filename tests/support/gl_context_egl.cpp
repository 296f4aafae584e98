/*
 * Creates an offscreen EGL context of either kind and makes it current. The constructor goes
 * through display, config, pbuffer, API and context in that order, and a step that fails reports
 * to stderr and returns with ok_ still false. Handles are stored as soon as they exist, so the
 * destructor can free a half-built object. All instances share the display from
 * SurfacelessDisplay, which stays open when they go.
 */
#include "tests/support/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

namespace {

// One display for the whole test program: Mesa's surfaceless platform needs
// no X server, and terminating it while another context lives would end that
// one too.
EGLDisplay SurfacelessDisplay() {
    // The static's initializer runs once, and its result is kept even when it is EGL_NO_DISPLAY,
    // so a failed opening is not tried again by later contexts.
    static EGLDisplay display = [] {
        // The platform call is an EGL extension, so it is looked up at run time; a null result is
        // treated as having no display.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return EGL_NO_DISPLAY;
        EGLDisplay made =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY || eglInitialize(made, nullptr, nullptr) != EGL_TRUE)
            return EGL_NO_DISPLAY;
        return made;
    }();
    return display;
}

void Complain(const char* step) {
    // eglGetError reports on the latest EGL call of this thread, so call Complain straight after
    // the step that failed.
    std::fprintf(stderr, "TestGlContext: %s failed (EGL error 0x%04X)\n", step, eglGetError());
}

} // namespace

TestGlContext::TestGlContext(int width, int height, TestGlKind kind) {
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        Complain("opening Mesa's surfaceless EGL display");
        return;
    }
    const bool es = kind == TestGlKind::Es3;
    // The sizes are minimums, not exact values: asking for 1 stencil bit may well give 8. The
    // renderable type must match the API bound below, or the context cannot be created from this
    // config.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_STENCIL_SIZE,
                                       1,
                                       EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
    if (eglChooseConfig(display, configAttributes, &config, 1, &found) != EGL_TRUE || found < 1) {
        Complain("choosing a config with depth and stencil");
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        Complain("creating the pbuffer");
        return;
    }
    // Stored before the next steps can fail, so that the destructor destroys the pbuffer even when
    // no context follows.
    deviceContext_ = surface;
    // The bound API decides which kind of context eglCreateContext makes, so this has to come
    // first.
    if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) != EGL_TRUE) {
        Complain("binding the API");
        return;
    }
    // A compatibility context for desktop GL, since the exe's path is GL 1.1.
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // Desktop GL passes no attributes at all, while ES asks for major version 3.
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : nullptr);
    if (context == EGL_NO_CONTEXT) {
        Complain("creating the context");
        return;
    }
    renderContext_ = context;
    ok_ = makeCurrent();
    if (ok_)
        glViewport(0, 0, width, height);
}

TestGlContext::~TestGlContext() {
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return;
    // Lets go only of this object's own context, so that another TestGlContext made current since
    // then stays current.
    if (eglGetCurrentContext() == renderContext_)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (renderContext_ != nullptr)
        eglDestroyContext(display, static_cast<EGLContext>(renderContext_));
    if (deviceContext_ != nullptr)
        eglDestroySurface(display, static_cast<EGLSurface>(deviceContext_));
}

bool TestGlContext::makeCurrent() {
    if (renderContext_ == nullptr)
        return false;
    // eglBindAPI is per thread; the current context's own API is what counts.
    auto surface = static_cast<EGLSurface>(deviceContext_);
    // The one pbuffer serves for both drawing and reading, so glReadPixels sees what was drawn.
    if (eglMakeCurrent(SurfacelessDisplay(), surface, surface,
                       static_cast<EGLContext>(renderContext_)) != EGL_TRUE) {
        Complain("making the context current");
        return false;
    }
    return true;
}

int TestGlContext::stencilBits() const {
    GLint bits = 0;
    // Asks whichever context is current, so this one must be current for the answer to be its own.
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}
