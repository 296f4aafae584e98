// A real GL context for tests, current on the calling thread, with the
// demo's buffers: RGBA, at least 16 depth bits and a stencil buffer.
// On Windows a window with the demo's pixel format (Mesa under Wine); natively
// an offscreen pbuffer from Mesa's EGL on the surfaceless platform, so the GL
// tests need no display.
#pragma once

enum class TestGlKind {
    // Desktop GL with the fixed-function pipeline, for the exe's GL 1.1 path.
    Desktop,
    // OpenGL ES 3, the API the WebGL 2 renderer is written against. Native only.
    Es3,
};

class TestGlContext {
  public:
    explicit TestGlContext(int width = 800, int height = 600,
                           TestGlKind kind = TestGlKind::Desktop);
    ~TestGlContext();
    TestGlContext(const TestGlContext&) = delete;
    TestGlContext& operator=(const TestGlContext&) = delete;

    bool ok() const { return ok_; }
    int stencilBits() const;
    // Makes this context current again, after another one was.
    bool makeCurrent();

  private:
    // The window on Windows; an offscreen pbuffer needs none.
    [[maybe_unused]] void* window_ = nullptr;
    void* deviceContext_ = nullptr;
    void* renderContext_ = nullptr;
    bool ok_ = false;
};
