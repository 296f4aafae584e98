// Writes the exe's icon, of the picture in icon_drawing.h: a .ico with
// 16 x 16, 32 x 32 and 48 x 48 images, 32-bit with alpha (and the 1-bit mask
// older Windows draws with), and a 256 x 256 one for Explorer's large views,
// stored as a PNG, as Windows Vista and later read it: as a bitmap it would
// make the exe several times its size.
#include "tools/icon_drawing.h"
#include "tools/picture_file.h"
#include "tools/png_file.h"

#include <cstdint>
#include <vector>

namespace {

using icon::Pixel;
using icon::Sample;
using picture::Put16;
using picture::Put32;

constexpr int Sizes[] = {16, 32, 48, 256};
// From this size on, the image is a PNG; Windows XP, which cannot read one,
// draws with the smaller bitmaps.
constexpr int PngFrom = 256;

// One image as the .ico holds it: a BITMAPINFOHEADER of twice the height
// (colour and mask), the BGRA rows bottom-up, then the mask's rows, each
// padded to 32 bits, bit set where the pixel is transparent.
std::vector<uint8_t> Bitmap(int size) {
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

std::vector<uint8_t> Image(int size) {
    if (size < PngFrom)
        return Bitmap(size);
    const auto side = static_cast<uint32_t>(size);
    return picture::Png(side, side, icon::Rgba(size));
}

// The .ico: its header, one directory entry per image, then the images.
// Empty when an image cannot be made.
std::vector<uint8_t> Icon() {
    std::vector<std::vector<uint8_t>> images;
    for (int size : Sizes) {
        images.push_back(Image(size));
        if (images.back().empty())
            return {};
    }

    std::vector<uint8_t> file;
    Put16(file, 0); // reserved
    Put16(file, 1); // an icon, not a cursor
    Put16(file, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height; 0 stands for 256.
        file.push_back(static_cast<uint8_t>(Sizes[i] & 0xFF));
        file.push_back(static_cast<uint8_t>(Sizes[i] & 0xFF));
        file.push_back(0); // no palette
        file.push_back(0); // reserved
        Put16(file, 1);    // planes
        Put16(file, 32);   // bits per pixel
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
