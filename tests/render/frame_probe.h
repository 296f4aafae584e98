// Reading a frame back from GL and judging it: the silhouette the shape
// really covers, the stencil, and the colour buffer against a picture of four
// flat quarters.
#pragma once

#include "gl/gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

using Matrix = std::array<double, 16>; // column-major, as GL keeps it
using Rgb = std::array<uint8_t, 3>;

// gluPerspective's matrix worked out here, not asked of GLU.
Matrix PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
Matrix IdentityMatrix();
Matrix ReadMatrix(GLenum which); // GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX
// Loads something no routine under test would leave there.
void LoadClutter(GLenum mode);

// One byte per pixel, bottom row first, of the buffer drawn into.
std::vector<uint8_t> ReadStencil();
std::vector<Rgb> ReadColour();

// Which pixels the shape's list produces any fragment on, turned as the
// frame turns it: drawn alone with every colour bit set, no tests, into a
// cleared buffer, under the projection now in place.
std::vector<bool> ShapeCoverage(GLuint list, float angleX, float angleY);

// The test picture's quarters: bottom-left, bottom-right, top-right, top-left.
constexpr Rgb QuarterColours[4] = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255},
                                   Rgb{255, 255, 0}};
// A 2 x 2 texture of those quarters, sampled nearest, bound and modulated.
GLuint MakeQuarterTexture();
// The same picture as a 24-bit BMP file of size x size pixels.
void WriteQuarterBmp(const char* path, int size);

// The smallest box around some pixels, in pixels from the bottom-left.
struct PixelBox {
    int left = -1, bottom = -1, right = -1, top = -1; // empty while left < 0
    void add(int x, int y);
};

struct FrameVerdict {
    int wrongStencil = 0;      // stencil differs from the coverage
    int colourOutside = 0;     // not black where no picture belongs
    int wrongPicture = 0;      // wrong colour where the picture belongs
    int strayColour = 0;       // near an edge: neither black nor a quarter colour
    int pictureShown = 0;      // pixels that showed the picture
    int blackInsideSquare = 0; // uncovered pixels inside the square
    int coveredOutsideSquare = 0;
    // What was measured beside what the model expects, for the failure.
    PixelBox stencilSet, covered; // stencil 1; the coverage
    PixelBox lit, pictureBelongs; // not black; covered inside the square
    int quarterSeen[4] = {};      // pixels of each quarter colour
    int otherColour = 0;          // neither black nor a quarter colour
};
// The counts, the boxes measured and expected, the colours found and what
// the model assumes.
std::ostream& operator<<(std::ostream& os, const FrameVerdict& verdict);

// No pixel with the wrong stencil, lit outside the picture's place, or of
// the wrong colour in it (nor, with `strayCounts`, a stray colour near an
// edge); otherwise the verdict in full, once.
::testing::AssertionResult FrameIsExact(const FrameVerdict& verdict, bool strayCounts);

// Judges stencil and colour against the coverage. Within `blur` pixels of the
// square's edges and of its middle lines the picture may blend or be cut off,
// so there only "black or a quarter colour" is asked.
FrameVerdict JudgeFrame(const std::vector<bool>& coverage, const std::vector<uint8_t>& stencil,
                        const std::vector<Rgb>& colour, double blur);
