// A real GL context for tests: a window of the given client size with the
// demo's pixel format (double-buffered RGBA, 16 depth bits, 1 stencil bit),
// its context current on the calling thread. Win32 only (Mesa under Wine).
#pragma once

class TestGlContext {
  public:
    TestGlContext(int width = 800, int height = 600);
    ~TestGlContext();
    TestGlContext(const TestGlContext&) = delete;
    TestGlContext& operator=(const TestGlContext&) = delete;

    bool ok() const { return ok_; }
    int stencilBits() const;

  private:
    void* window_ = nullptr;
    void* deviceContext_ = nullptr;
    void* renderContext_ = nullptr;
    bool ok_ = false;
};
