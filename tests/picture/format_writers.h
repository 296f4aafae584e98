// Pictures written with each format's own library (or laid out by hand where
// the library has no writer for the part), for the native program's decoders
// to read back: TIFF with its orientation tag, WebP with EXIF and ICC chunks,
// GIF interlaced and with a transparent colour, PNG with its eXIf after the
// image data, any of them with an ICC profile; and that profile.
#pragma once

#include "tests/picture/picture_fixture.h"

#include <gif_lib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdio>
#include <fstream>
#include <string>

// An RGB profile with sRGB's white and tone curve but its red and blue
// primaries exchanged: a pixel stored as pure red stands for sRGB's blue.
inline std::string SwappedPrimariesProfile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.15, 0.06, 1.0}, {0.30, 0.60, 1.0}, {0.64, 0.33, 1.0}}; // blue's, green, red's
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

// An 8-bit RGB TIFF in strips of 3 rows, its orientation tag set when
// orientation is above 0.
inline std::string WriteTiff(const std::string& path, Rgb picture, int32_t orientation,
                             const std::string& profile = "") {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
    if (orientation > 0)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(orientation));
    if (!profile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    for (int32_t y = 0; y < picture.height; ++y)
        TIFFWriteScanline(tiff, picture.At(0, y), uint32_t(y), 0);
    TIFFClose(tiff);
    return path;
}

inline void PutLittle(std::string& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(char(value >> (8 * i)));
}
// A RIFF chunk: its type, its size, its body padded to an even size.
inline std::string Chunk(const char* type, const std::string& body) {
    std::string chunk(type, 4);
    PutLittle(chunk, uint32_t(body.size()), 4);
    chunk += body;
    if (body.size() % 2 != 0)
        chunk.push_back('\0');
    return chunk;
}

// A lossless WebP (libwebp's encoder) in the extended format, laid out by
// hand: VP8X, the profile's ICCP chunk, the image, an EXIF chunk with the
// orientation (when above 0).
inline std::string WriteWebp(const std::string& path, Rgb picture, int32_t exif,
                             const std::string& profile = "") {
    uint8_t* encoded = nullptr;
    const size_t size = WebPEncodeLosslessRGB(picture.pixels.data(), picture.width, picture.height,
                                              3 * picture.width, &encoded);
    // The encoder's file is RIFF, its size, WEBP, then the one VP8L chunk.
    const std::string image(reinterpret_cast<const char*>(encoded) + 12, size - 12);
    WebPFree(encoded);
    std::string canvas(1, char((profile.empty() ? 0 : 0x20) | (exif > 0 ? 0x08 : 0)));
    canvas += std::string(3, '\0');
    PutLittle(canvas, uint32_t(picture.width - 1), 3);
    PutLittle(canvas, uint32_t(picture.height - 1), 3);
    std::string body = "WEBP" + Chunk("VP8X", canvas);
    if (!profile.empty())
        body += Chunk("ICCP", profile);
    body += image;
    if (exif > 0)
        body += Chunk("EXIF", TiffWithOrientation(exif));
    std::string file = "RIFF";
    PutLittle(file, uint32_t(body.size()), 4);
    std::ofstream(path, std::ios::binary) << file + body;
    return path;
}

// A GIF of the picture, whose colours must be the quadrants' four and
// black: a palette of those, interlaced or not, with black's entry the
// transparent one when asked.
inline std::string WriteGif(const std::string& path, Rgb picture, bool interlaced,
                            bool blackTransparent) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    GifColorType colours[8] = {};
    for (int i = 0; i < 4; ++i)
        colours[i] = {GifByteType(quadrantColours[i] >> 16), GifByteType(quadrantColours[i] >> 8),
                      GifByteType(quadrantColours[i])};
    // The transparent colour is white in the palette, so that a reader that
    // ignores the transparency shows it.
    if (blackTransparent)
        colours[4] = {255, 255, 255};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
    if (blackTransparent) {
        GraphicsControlBlock control{};
        control.TransparentColor = 4; // colours[4] is black
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
    }
    EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, interlaced, nullptr);
    // Interlaced rows go in their passes' order: every 8th from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    const int32_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    std::vector<GifPixelType> line(size_t(picture.width));
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int32_t y = interlaced ? starts[pass] : 0; y < picture.height;
             y += interlaced ? steps[pass] : 1) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.At(x, y);
                const uint32_t colour = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
                int index = 4;
                for (int i = 0; i < 4; ++i)
                    if (quadrantColours[i] == colour)
                        index = i;
                line[size_t(x)] = GifPixelType(index);
            }
            EGifPutLine(gif, line.data(), picture.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return path;
}

// A PNG whose eXIf chunk (when exif is above 0) comes after the image data,
// as ImageMagick writes it, with the profile's iCCP chunk, and a tEXt chunk
// whose CRC is wrong when asked (which libpng only warns of).
inline std::string WritePngAfter(const std::string& path, Rgb picture, int32_t exif,
                                 const std::string& profile = "", bool badTextCrc = false) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!profile.empty())
        png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.data()),
                     png_uint_32(profile.size()));
    png_text text{};
    char key[] = "Comment", value[] = "written by the tests";
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = value;
    if (badTextCrc)
        png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y)
        png_write_row(png, picture.At(0, y));
    std::string tiff = TiffWithOrientation(exif);
    if (exif > 0)
        png_set_eXIf_1(png, info, png_uint_32(tiff.size()),
                       reinterpret_cast<png_bytep>(tiff.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    if (badTextCrc) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find("tEXt");
        const size_t length = size_t(uint8_t(bytes[at - 2])) << 8 | uint8_t(bytes[at - 1]);
        bytes[at + 4 + length] = char(bytes[at + 4 + length] ^ 0xFF); // the CRC's first byte
        std::ofstream(path, std::ios::binary) << bytes;
    }
    return path;
}
