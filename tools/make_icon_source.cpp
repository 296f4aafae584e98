// Writes the native program's window icon as C++: the picture of
// icon_drawing.h at SIZE x SIZE, 8-bit RGBA, top row first, for
// app/sdl/window_icon.h, so that the window carries the same icon as the
// desktop's menu shows (tools/make_icon_png.cpp) with no file to find.
#include "tools/icon_drawing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 256) {
        std::fprintf(stderr, "usage: %s SIZE output.cpp (SIZE from 1 to 256)\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> rgba = icon::Rgba(size);
    FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out,
                 "// Drawn by tools/make_icon_source.cpp from tools/icon_drawing.h.\n"
                 "#include \"app/sdl/window_icon.h\"\n\n"
                 "static_assert(WindowIconSize == %d, \"drawn at another size\");\n\n"
                 "const uint8_t windowIconPixels[WindowIconSize * WindowIconSize * 4] = {",
                 size);
    for (size_t i = 0; i < rgba.size(); ++i)
        std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n" : "", rgba[i]);
    std::fprintf(out, "\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
