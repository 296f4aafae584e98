// Writes the exe's icon: a .ico with 16 x 16, 32 x 32 and 48 x 48 images,
// 32-bit with alpha (and the 1-bit mask older Windows draws with). The
// picture is the demo in small: a dark rounded square, and a tilted ring
// through which a sky, a sun and a meadow show, as the background shows
// through the tumbling tube. No 256 x 256 image: uncompressed it would make
// the exe several times its size, and Explorer scales the 48 x 48 one.
#include "tools/picture_file.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using picture::Colour;
using picture::Mix;
using picture::Put16;
using picture::Put32;
using picture::Smooth;

constexpr int Sizes[] = {16, 32, 48};

struct Vec {
    double x, y, z;
};

Vec RotateX(Vec p, double a) {
    return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
}

Vec RotateZ(Vec p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

// Distance to a ring of radius 0.29 and tube radius 0.1, in units of the
// icon's width, its axis along y, turned so that it is seen at a slant.
double RingDistance(Vec p) {
    Vec q = RotateX(RotateZ(p, 0.5), -0.8);
    double aroundAxis = std::hypot(q.x, q.z) - 0.33;
    return std::hypot(aroundAxis, q.y) - 0.09;
}

// Whether the ray straight into the picture at (x, y) meets the ring.
bool OnRing(double x, double y) {
    double z = -1;
    for (int step = 0; step < 96 && z < 1; ++step) {
        double d = RingDistance({x, y, z});
        if (d < 1e-4)
            return true;
        z += d;
    }
    return false;
}

// Inside the square with rounded corners that fills the icon but a margin.
bool InSquare(double x, double y) {
    const double half = 0.47, corner = 0.16;
    double dx = std::fabs(x) - (half - corner), dy = std::fabs(y) - (half - corner);
    if (dx <= 0 || dy <= 0)
        return std::fabs(x) <= half && std::fabs(y) <= half;
    return std::hypot(dx, dy) <= corner;
}

// The picture seen through the ring: x to the right, y downwards, both
// from -0.5 to 0.5.
Colour Landscape(double x, double y) {
    const double horizon = 0.08;
    Colour c = Mix({40, 70, 170}, {250, 200, 150}, (y + 0.5) / (horizon + 0.5));
    double sun = std::hypot(x + 0.2, y + 0.22);
    c = Mix(c, {255, 220, 60}, 1 - Smooth(0.1, 0.13, sun));
    if (y > horizon - 0.04 * std::sin(x * 9))
        c = Mix({110, 190, 70}, {50, 120, 40}, (y - horizon) / (0.5 - horizon));
    return c;
}

struct Pixel {
    Colour colour;
    double alpha;
};

// Each pixel is the mean of 8 x 8 samples, so that small sizes stay smooth.
Pixel Sample(int size, int px, int py) {
    const int n = 8;
    Colour sum{0, 0, 0};
    int covered = 0;
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            double x = (px + (sx + 0.5) / n) / size - 0.5;
            double y = (py + (sy + 0.5) / n) / size - 0.5;
            if (!InSquare(x, y))
                continue;
            Colour c = OnRing(x, y) ? Landscape(x, y) : Mix({14, 16, 24}, {34, 38, 52}, y + 0.5);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            ++covered;
        }
    }
    if (covered == 0)
        return {{0, 0, 0}, 0};
    return {{sum.r / covered, sum.g / covered, sum.b / covered}, 255.0 * covered / (n * n)};
}

// One image as the .ico holds it: a BITMAPINFOHEADER of twice the height
// (colour and mask), the BGRA rows bottom-up, then the mask's rows, each
// padded to 32 bits, bit set where the pixel is transparent.
std::vector<uint8_t> Image(int size) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(Sample(size, x, y));

    const uint32_t maskRow = (static_cast<uint32_t>(size) + 31) / 32 * 4;
    const uint32_t colourBytes = 4u * size * size, maskBytes = maskRow * size;
    std::vector<uint8_t> out;
    Put32(out, 40);       // biSize
    Put32(out, size);     // biWidth
    Put32(out, 2 * size); // biHeight: colour and mask
    Put16(out, 1);        // biPlanes
    Put16(out, 32);       // biBitCount
    Put32(out, 0);        // biCompression: BI_RGB
    Put32(out, colourBytes + maskBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0); // biClrUsed
    Put32(out, 0); // biClrImportant
    for (int row = size - 1; row >= 0; --row) {
        for (int x = 0; x < size; ++x) {
            const Pixel& p = pixels[row * size + x];
            out.push_back(picture::Byte(p.colour.b));
            out.push_back(picture::Byte(p.colour.g));
            out.push_back(picture::Byte(p.colour.r));
            out.push_back(picture::Byte(p.alpha));
        }
    }
    for (int row = size - 1; row >= 0; --row) {
        std::vector<uint8_t> bits(maskRow, 0);
        for (int x = 0; x < size; ++x)
            // Decided on the stored alpha, so that the two agree.
            if (picture::Byte(pixels[row * size + x].alpha) < 128)
                bits[x / 8] = static_cast<uint8_t>(bits[x / 8] | (0x80 >> (x % 8)));
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

// The .ico: its header, one directory entry per image, then the images.
std::vector<uint8_t> Icon() {
    std::vector<std::vector<uint8_t>> images;
    for (int size : Sizes)
        images.push_back(Image(size));

    std::vector<uint8_t> file;
    Put16(file, 0); // reserved
    Put16(file, 1); // an icon, not a cursor
    Put16(file, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<uint8_t>(Sizes[i])); // width
        file.push_back(static_cast<uint8_t>(Sizes[i])); // height
        file.push_back(0);                              // no palette
        file.push_back(0);                              // reserved
        Put16(file, 1);                                 // planes
        Put16(file, 32);                                // bits per pixel
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

} // namespace

int main(int argc, char** argv) {
    return picture::WriteGenerated(argc, argv, "output.ico", Icon);
}
