// PNGs compressed with zlib: of 8-bit RGBA rows, the native program's icons
// (make_icon_png.cpp) and the 256 x 256 image of the exe's icon
// (make_icon.cpp), which Windows Vista and later read from a .ico as a PNG;
// of RGB rows, the page's own picture (make_background.cpp).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace picture {

inline void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC-32 of type and data.
inline void PutPngChunk(std::vector<uint8_t>& out, const char (&type)[5],
                        const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBig32(out, static_cast<uint32_t>(crc));
}

// The file around rows each behind its filter byte, compressed at zlib's
// best: colourType 6 for RGBA, 2 for RGB, 8 bits a channel, not interlaced.
// Empty when zlib fails, which it does only when memory runs out.
inline std::vector<uint8_t> PngFile(uint32_t width, uint32_t height, uint8_t colourType,
                                    const std::vector<uint8_t>& rows) {
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "zlib cannot compress the image\n");
        return {};
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutPngChunk(file, "IHDR", header);
    PutPngChunk(file, "IDAT", packed);
    PutPngChunk(file, "IEND", {});
    return file;
}

// rgba: width * height pixels, top row first, four bytes each. Empty when
// zlib fails, which it does only when memory runs out.
inline std::vector<uint8_t> Png(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    // Each row behind its filter byte: none. The rows of a drawing are
    // mostly runs, which deflate takes as they are.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 4 * width));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<long>(static_cast<size_t>(y) * 4 * width);
        raw.insert(raw.end(), row, row + static_cast<long>(4 * width));
    }
    // 8 bits per channel, RGBA.
    return PngFile(width, height, 6, raw);
}

// A picture of 8-bit RGB rows, top first, three bytes a pixel, each row
// behind the filter that leaves it smallest by the usual measure (the sum of
// the filtered bytes taken as signed): a drawing's gradients become runs of
// small differences, which deflate packs far better than the colours. The
// choice depends on the pixels alone, so the same picture makes the same
// file. Empty when zlib fails.
inline std::vector<uint8_t> PngRgb(uint32_t width, uint32_t height,
                                   const std::vector<uint8_t>& rgb) {
    const size_t stride = 3 * static_cast<size_t>(width);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + stride));
    const std::vector<uint8_t> noRow(stride, 0);
    std::vector<uint8_t> best, tried(stride);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgb.data() + y * stride;
        const uint8_t* up = y > 0 ? row - stride : noRow.data();
        unsigned long bestCost = ~0ul;
        uint8_t bestFilter = 0;
        for (uint8_t filter = 0; filter < 5; ++filter) {
            unsigned long cost = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= 3 ? row[i - 3] : 0, b = up[i], c = i >= 3 ? up[i - 3] : 0;
                int predicted = 0;
                if (filter == 1)
                    predicted = a;
                else if (filter == 2)
                    predicted = b;
                else if (filter == 3)
                    predicted = (a + b) / 2;
                else if (filter == 4) {
                    const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p,
                              pc = p > c ? p - c : c - p;
                    predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                }
                tried[i] = static_cast<uint8_t>(row[i] - predicted);
                cost += tried[i] < 128 ? tried[i] : 256u - tried[i];
            }
            if (cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                best = tried;
            }
        }
        raw.push_back(bestFilter);
        raw.insert(raw.end(), best.begin(), best.end());
    }
    // 8 bits per channel, RGB.
    return PngFile(width, height, 2, raw);
}

} // namespace picture
