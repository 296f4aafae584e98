// What the picture generators share: colours, blending, the little-endian
// bytes of BMP-style files, and their main: one argument, the file to write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace picture {

struct Colour {
    double r, g, b;
};

inline double Clamp01(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

inline Colour Mix(Colour a, Colour b, double t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline double Smooth(double edge0, double edge1, double x) {
    double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline uint8_t Byte(double v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5));
}

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes the whole file; says why on failure.
inline bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

// A generator's main: the file's bytes from draw, written to the one path
// given. 2 for a wrong call, 1 when draw gives nothing (it has said why) or
// the file cannot be written, else 0.
inline int WriteGenerated(int argc, char** argv, const char* outputName,
                          std::vector<uint8_t> (*draw)()) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], outputName);
        return 2;
    }
    const std::vector<uint8_t> bytes = draw();
    return !bytes.empty() && WriteFile(argv[1], bytes) ? 0 : 1;
}

} // namespace picture
