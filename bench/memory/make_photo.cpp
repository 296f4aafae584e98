// Writes a JPEG (or, for a FILE ending in .png, a PNG) of the given size,
// row by row, with noise over a gradient so that it is as large as a
// camera's photo: for sizes ImageMagick's policy will not hold in memory (a
// 100-megapixel photo).
//   make_photo WIDTH HEIGHT FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h> // after cstdio: it takes FILE and size_t as given
#include <png.h>

namespace {

// Row y of the photo: a gradient, and grain from the running noise.
void PhotoRow(int width, int height, int y, unsigned& noise, std::vector<unsigned char>& row) {
    for (int x = 0; x < width; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int grain = int(noise >> 27) - 16;
        const int base[3] = {255 * x / width, 255 * y / height, 128};
        for (int c = 0; c < 3; ++c) {
            const int value = base[c] + grain;
            row[3 * size_t(x) + c] = static_cast<unsigned char>(value < 0     ? 0
                                                                : value > 255 ? 255
                                                                              : value);
        }
    }
}

int WritePng(int width, int height, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0)
        return 1;
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(3 * size_t(width));
    unsigned noise = 1;
    for (int y = 0; y < height; ++y) {
        PhotoRow(width, height, y, noise, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_photo WIDTH HEIGHT FILE\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    FILE* file = std::fopen(argv[3], "wb");
    if (width < 1 || height < 1 || width > 65500 || height > 65500 || file == nullptr)
        return 1;
    const size_t length = std::strlen(argv[3]);
    if (length > 4 && std::strcmp(argv[3] + length - 4, ".png") == 0)
        return WritePng(width, height, file);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = unsigned(width);
    info.image_height = unsigned(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(3 * size_t(width));
    unsigned noise = 1;
    for (int y = 0; y < height; ++y) {
        PhotoRow(width, height, y, noise, row);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0 ? 0 : 1;
}
