/*
 * Builds the test picture and predicts where its square lands on screen. QuarterBmp makes the BMP
 * bytes, and HalfSquare gives the square's projected size in pixels, on which PictureMargin,
 * QuarterAt and DescribeSquare all rest. A caller takes a margin from PictureMargin, asks
 * QuarterAt which quarter a pixel should show, and turns to DescribeSquare when a frame disagrees.
 * Coordinates run from the bottom-left, like the rows of a Frame.
 */
#include "tests/render/webgl2/two_frames.h"

#include "tests/texture/bmp_fixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

std::vector<uint8_t> QuarterBmp(int width, int height, const std::array<Rgb8, 4>& quarters) {
    const size_t rowSize = PaddedRow(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> body(rowSize * static_cast<size_t>(height), 0);
    // Rows bottom first, pixels blue, green, red, as a BMP file keeps them.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Doubling x avoids a rounded half. With an odd width the middle column counts as
            // left: for width 5, x = 2 gives 4 >= 5, false, and x = 3 is the first on the right.
            const bool right = 2 * x >= width;
            const bool top = 2 * y >= height;
            const Rgb8& c = quarters[top ? (right ? 2 : 3) : (right ? 1 : 0)];
            uint8_t* pixel = &body[static_cast<size_t>(y) * rowSize + static_cast<size_t>(x) * 3];
            pixel[0] = c[2];
            pixel[1] = c[1];
            pixel[2] = c[0];
        }
    BmpHeader header;
    header.width = width;
    header.height = height;
    return MakeBmp(header, body);
}

namespace {

// Half the square in pixels: (5 / 20) of the half height over tan(22.5).
// A model of the scene of its own: 5 stands for SquareCorners' half span, 20
// for -SceneDepth, 22.5 for half of FieldOfViewDegrees
// (render/scene_constants.h), so that a change there shows here.
double HalfSquare(int viewportHeight) {
    // sqrt(2) - 1 is exactly tan(22.5 degrees). For a viewport 600 high this gives 300 * 0.25 /
    // 0.4142, about 181 pixels. Only the height counts, since the field of view is vertical.
    return (viewportHeight / 2.0) * 0.25 / (std::sqrt(2.0) - 1.0);
}

} // namespace

double PictureMargin(int viewportHeight, int texels) {
    // The whole square is two halves wide, so half a texel is one half divided by the texel count:
    // at height 600 with 64 texels, 181 / 64 + 1, about 3.8 pixels.
    return HalfSquare(viewportHeight) / texels + 1.0;
}

int QuarterAt(int x, int y, int viewportWidth, int viewportHeight, double margin) {
    const double half = HalfSquare(viewportHeight);
    // Measured from the viewport's middle to the pixel's centre, hence the 0.5. In 800 x 600,
    // pixel (450, 350) gives dx = dy = 50.5 and, with a margin of 3.8, falls in quarter 2, the
    // top-right.
    const double dx = (x + 0.5) - viewportWidth / 2.0;
    const double dy = (y + 0.5) - viewportHeight / 2.0;
    if (std::fabs(dx) > half - margin || std::fabs(dy) > half - margin)
        return -1;
    if (std::fabs(dx) < margin || std::fabs(dy) < margin)
        return -1;
    return dy < 0 ? (dx < 0 ? 0 : 1) : (dx < 0 ? 3 : 2);
}

std::string DescribeSquare(const Frame& frame, int viewportWidth, int viewportHeight) {
    int left = -1, right = -1, bottom = -1, top = -1;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SurfaceWidth + x;
            if (!frame.stencil[i] || frame.colour[i] == Rgb8{0, 0, 0})
                continue;
            // The first lit pixel seeds all four sides; otherwise the -1 start values would win
            // every std::min. A left still at -1 after the loops means that nothing was lit.
            if (left < 0) {
                left = right = x;
                bottom = top = y;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    const double half = HalfSquare(viewportHeight);
    std::ostringstream text;
    text << "lit, measured: ";
    if (left < 0)
        text << "nothing";
    else
        text << (right - left + 1) << " x " << (top - bottom + 1) << " px from (" << left << ", "
             << bottom << ")";
    text << "; the square expected: " << 2 * half << " px wide from (" << viewportWidth / 2.0 - half
         << ", " << viewportHeight / 2.0 - half
         << ") (the 10-unit square 20 units away under a 45-degree field of view, boxes from "
            "the bottom-left)";
    return text.str();
}
