// Writes the demo's background picture: 256 x 256, 24-bit, bottom-up BMP,
// or the same pixels as a PNG for the page, which sends it over the wire
// (an output named *.png).
// A landscape that is unmistakably one way up and one way round, so that a
// flipped, mirrored or channel-swapped texture shows at a glance: blue sky
// over green ground, the sun on the left, a red flag on the right.
#include "tools/picture_file.h"
#include "tools/png_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using picture::Colour;
using picture::Mix;
using picture::Put16;
using picture::Put32;
using picture::Smooth;

constexpr int Size = 256;

// x to the right, y downwards from the top-left corner of the picture.
Colour Pixel(int xi, int yi) {
    const double x = xi + 0.5, y = yi + 0.5;
    const double horizon = 150;

    // Sky: deep blue at the top to a warm haze at the horizon.
    Colour c = Mix({40, 70, 170}, {250, 200, 150}, y / horizon);

    // Sun with a soft glow, upper left.
    double sun = std::hypot(x - 72, y - 62);
    c = Mix(c, {255, 240, 170}, 0.55 * (1 - Smooth(0, 70, sun)));
    c = Mix(c, {255, 220, 60}, 1 - Smooth(24, 27, sun));

    // Far hills, blue-green, and the near meadow, green, rising to the right.
    double farRidge = horizon - 18 - 14 * std::sin(x / 23.0) - 6 * std::sin(x / 9.0 + 1.3);
    if (y > farRidge)
        c = Mix({90, 140, 150}, {70, 120, 110}, (y - farRidge) / 40);
    double nearRidge = 190 - x * 0.18 - 8 * std::sin(x / 31.0 + 0.4);
    if (y > nearRidge)
        c = Mix({110, 190, 70}, {50, 120, 40}, (y - nearRidge) / (Size - nearRidge));

    // A path winding down from the right, a pale sandy stripe.
    double path = 205 + 0.45 * (y - 256) + 10 * std::sin(y / 17.0);
    if (y > nearRidge + 4 && std::fabs(x - path) < 3 + (y - nearRidge) * 0.12)
        c = {215, 190, 130};

    // Flag on the right: a white pole with a red pennant pointing left.
    double poleTop = nearRidge - 62;
    const double poleX = 212;
    if (std::fabs(x - poleX) < 1.6 && y > poleTop && y < nearRidge + 2)
        c = {235, 235, 225};
    double across = poleX - x;
    if (across > 0 && across < 34 && std::fabs(y - (poleTop + 11)) < 11 * (1 - across / 34))
        c = {215, 30, 45};
    return c;
}

// The whole file: its two headers, then the rows bottom-up, blue first.
std::vector<uint8_t> Background() {
    const uint32_t imageBytes = 3u * Size * Size;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, 54 + imageBytes); // bfSize
    Put32(file, 0);               // bfReserved1, bfReserved2
    Put32(file, 54);              // bfOffBits
    Put32(file, 40);              // biSize
    Put32(file, Size);            // biWidth
    Put32(file, Size);            // biHeight: positive, bottom row first
    Put16(file, 1);               // biPlanes
    Put16(file, 24);              // biBitCount
    Put32(file, 0);               // biCompression: BI_RGB
    Put32(file, imageBytes);      // biSizeImage
    Put32(file, 2835);            // 72 dpi
    Put32(file, 2835);
    Put32(file, 0); // biClrUsed
    Put32(file, 0); // biClrImportant
    for (int row = 0; row < Size; ++row) {
        int y = Size - 1 - row;
        for (int x = 0; x < Size; ++x) {
            Colour c = Pixel(x, y);
            file.push_back(picture::Byte(c.b));
            file.push_back(picture::Byte(c.g));
            file.push_back(picture::Byte(c.r));
        }
    }
    return file;
}

// The same pixels, top row first, red first, as a PNG.
std::vector<uint8_t> BackgroundPng() {
    std::vector<uint8_t> rgb;
    rgb.reserve(3u * Size * Size);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            Colour c = Pixel(x, y);
            rgb.push_back(picture::Byte(c.r));
            rgb.push_back(picture::Byte(c.g));
            rgb.push_back(picture::Byte(c.b));
        }
    }
    return picture::PngRgb(Size, Size, rgb);
}

bool NamesPng(const char* path) {
    const size_t length = std::strlen(path);
    return length > 4 && std::strcmp(path + length - 4, ".png") == 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool png = argc == 2 && NamesPng(argv[1]);
    return picture::WriteGenerated(argc, argv, "output.bmp|output.png",
                                   png ? BackgroundPng : Background);
}
