// The icon's picture, for the exe's .ico (make_icon.cpp) and the native
// program's PNG icons (make_icon_png.cpp): the demo in small, a dark rounded
// square and a tilted ring through which a sky, a sun and a meadow show, as
// the background shows through the tumbling tube.
#pragma once

#include "tools/picture_file.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace icon {

using picture::Colour;
using picture::Mix;
using picture::Smooth;

struct Vec {
    double x, y, z;
};

inline Vec RotateX(Vec p, double a) {
    return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
}

inline Vec RotateZ(Vec p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

// Distance to a ring of radius 0.29 and tube radius 0.1, in units of the
// icon's width, its axis along y, turned so that it is seen at a slant.
inline double RingDistance(Vec p) {
    Vec q = RotateX(RotateZ(p, 0.5), -0.8);
    double aroundAxis = std::hypot(q.x, q.z) - 0.33;
    return std::hypot(aroundAxis, q.y) - 0.09;
}

// Whether the ray straight into the picture at (x, y) meets the ring.
inline bool OnRing(double x, double y) {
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
inline bool InSquare(double x, double y) {
    const double half = 0.47, corner = 0.16;
    double dx = std::fabs(x) - (half - corner), dy = std::fabs(y) - (half - corner);
    if (dx <= 0 || dy <= 0)
        return std::fabs(x) <= half && std::fabs(y) <= half;
    return std::hypot(dx, dy) <= corner;
}

// The picture seen through the ring: x to the right, y downwards, both
// from -0.5 to 0.5.
inline Colour Landscape(double x, double y) {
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
inline Pixel Sample(int size, int px, int py) {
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

// The whole picture at size x size, as 8-bit RGBA, top row first.
inline std::vector<uint8_t> Rgba(int size) {
    std::vector<uint8_t> out;
    out.reserve(4u * static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Pixel p = Sample(size, x, y);
            out.insert(out.end(), {picture::Byte(p.colour.r), picture::Byte(p.colour.g),
                                   picture::Byte(p.colour.b), picture::Byte(p.alpha)});
        }
    }
    return out;
}

} // namespace icon
