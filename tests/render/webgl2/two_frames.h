// Frames of the two paths read back for comparison: the GL 1.1 path on a
// desktop GL context, the WebGL 2 renderer on an OpenGL ES 3 context. Both
// as one stencil bit and one colour per pixel, bottom row first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SurfaceWidth = 800;
constexpr int SurfaceHeight = 600;

using Rgb8 = std::array<uint8_t, 3>;

struct Frame {
    std::vector<bool> stencil; // the stencil holds 1
    std::vector<Rgb8> colour;
};

// With a desktop context current, after DrawScene.
Frame ReadDesktopFrame();
// With an ES 3 context current, after DrawWebGlScene. ES cannot read the
// stencil, so a second pass of the test's own paints where it holds 1; the
// renderer's lasting state is put back afterwards.
Frame ReadEs3Frame();
// glGetError on the ES 3 context, for the renderer's shaders and calls.
unsigned Es3Error();

// A 24-bit BMP file of four flat quarters: bottom-left, bottom-right,
// top-right, top-left, so that a flip or a channel swap shows.
std::vector<uint8_t> QuarterBmp(int width, int height, const std::array<Rgb8, 4>& quarters);

// The picture's colours used by the tests, no two alike under a flip of
// either axis or a swap of red and blue.
constexpr std::array<Rgb8, 4> Quarters = {Rgb8{200, 30, 60}, Rgb8{20, 180, 90}, Rgb8{40, 70, 220},
                                          Rgb8{230, 210, 10}};
constexpr std::array<Rgb8, 4> OtherQuarters = {Rgb8{90, 90, 250}, Rgb8{250, 120, 0},
                                               Rgb8{10, 250, 240}, Rgb8{140, 0, 170}};

// Where the picture's square falls on the surface for a viewport of this
// size at the origin (45 degrees, the square 10 units wide at distance 20),
// and which quarter a pixel centre is in; -1 outside the square or within
// `margin` pixels of its edges or middle lines, where filtering blends.
int QuarterAt(int x, int y, int viewportWidth, int viewportHeight, double margin);
// Half a texel of a picture of `texels` across, in pixels, and one pixel more:
// how far from an edge or a middle line linear filtering may blend.
double PictureMargin(int viewportHeight, int texels);
// For a failure: the box the frame's lit pixels (the stencil set, the colour
// not black) measure, beside the square QuarterAt expects and what it assumes.
std::string DescribeSquare(const Frame& frame, int viewportWidth, int viewportHeight);
