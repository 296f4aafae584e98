// Writes one of the native program's icons: the picture of icon_drawing.h
// as a SIZE x SIZE PNG, 8-bit RGBA, compressed with zlib, for the desktop's
// hicolor theme.
#include "tools/icon_drawing.h"
#include "tools/picture_file.h"
#include "tools/png_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: %s SIZE output.png (SIZE from 1 to 1024)\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> png =
        picture::Png(static_cast<uint32_t>(size), static_cast<uint32_t>(size), icon::Rgba(size));
    return !png.empty() && picture::WriteFile(argv[2], png) ? 0 : 1;
}
