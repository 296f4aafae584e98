// Writes one of the native program's icons: the picture of icon_drawing.h
// as a SIZE x SIZE PNG, 8-bit RGBA, for the desktop's hicolor theme. The
// image data is stored, not compressed: the largest icon stays a quarter of
// a megabyte, and no deflate code of ours is needed.
#include "tools/icon_drawing.h"
#include "tools/picture_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// PNG's CRC-32 (ISO 3309), over a chunk's type and data.
uint32_t Crc32(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored deflate blocks (RFC 1950, 1951).
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t count = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + count == raw.size();
        out.push_back(last ? 1 : 0);
        picture::Put16(out, static_cast<uint32_t>(count));
        picture::Put16(out, static_cast<uint32_t>(~count & 0xFFFF));
        out.insert(out.end(), raw.begin() + static_cast<long>(at),
                   raw.begin() + static_cast<long>(at + count));
        at += count;
    } while (at < raw.size());
    PutBig32(out, Adler32(raw));
    return out;
}

std::vector<uint8_t> Png(int size) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < size; ++x) {
            const icon::Pixel p = icon::Sample(size, x, y);
            raw.push_back(picture::Byte(p.colour.r));
            raw.push_back(picture::Byte(p.colour.g));
            raw.push_back(picture::Byte(p.colour.b));
            raw.push_back(picture::Byte(p.alpha));
        }
    }
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(size));
    PutBig32(header, static_cast<uint32_t>(size));
    // 8 bits per channel, RGBA, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", Zlib(raw));
    PutChunk(file, "IEND", {});
    return file;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: %s SIZE output.png (SIZE from 1 to 1024)\n", argv[0]);
        return 2;
    }
    return picture::WriteFile(argv[2], Png(size)) ? 0 : 1;
}
