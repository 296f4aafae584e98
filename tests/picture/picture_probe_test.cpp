// The first bytes of a picture file: which reader takes it and how large it
// says it is, from headers written here field by field as each format's
// documentation lays them out; and the cap on the size.
#include "picture/picture_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Little(Bytes& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Big(Bytes& bytes, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// BITMAPFILEHEADER and BITMAPINFOHEADER.
Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    Bytes b{'B', 'M'};
    Little(b, 54, 4);
    Little(b, 0, 4);
    Little(b, 54, 4);
    Little(b, 40, 4);
    Little(b, static_cast<uint32_t>(width), 4);
    Little(b, static_cast<uint32_t>(height), 4);
    Little(b, 1, 2);
    Little(b, bits, 2);
    Little(b, compression, 4);
    for (int i = 0; i < 5; ++i)
        Little(b, 0, 4);
    return b;
}

// The OS/2 header: 12 bytes, 16-bit sizes.
Bytes Os2Bmp(uint16_t width, uint16_t height) {
    Bytes b{'B', 'M'};
    Little(b, 26, 4);
    Little(b, 0, 4);
    Little(b, 26, 4);
    Little(b, 12, 4);
    Little(b, width, 2);
    Little(b, height, 2);
    Little(b, 1, 2);
    Little(b, 8, 2);
    return b;
}

Bytes Png(uint32_t width, uint32_t height) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Big(b, 13, 4);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    Big(b, width, 4);
    Big(b, height, 4);
    b.insert(b.end(), {8, 2, 0, 0, 0});
    return b;
}

// SOI, then the given segments.
Bytes Jpeg(std::vector<Bytes> segments) {
    Bytes b{0xFF, 0xD8};
    for (const Bytes& segment : segments)
        b.insert(b.end(), segment.begin(), segment.end());
    return b;
}
Bytes Segment(uint8_t marker, Bytes body) {
    Bytes b{0xFF, marker};
    Big(b, static_cast<uint32_t>(body.size() + 2), 2);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes Frame(uint8_t marker, uint16_t width, uint16_t height) {
    Bytes body{8};
    Big(body, height, 2);
    Big(body, width, 2);
    body.insert(body.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return Segment(marker, body);
}
const Bytes App0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
const Bytes Tables = Segment(0xC4, Bytes(28, 0));

// RIFF, its size, WEBP, then one chunk: its type, its size, its body.
Bytes Webp(const char* type, Bytes body) {
    Bytes b{'R', 'I', 'F', 'F'};
    Little(b, static_cast<uint32_t>(12 + body.size()), 4);
    b.insert(b.end(), {'W', 'E', 'B', 'P', uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]),
                       uint8_t(type[3])});
    Little(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
// The extended format's canvas: flags, 3 reserved bytes, each side less
// one in 24 bits.
Bytes WebpCanvas(uint32_t width, uint32_t height) {
    Bytes body{0x10, 0, 0, 0};
    Little(body, width - 1, 3);
    Little(body, height - 1, 3);
    return Webp("VP8X", body);
}
// Lossless: the signature byte, then 14 bits each of width and height less
// one, alpha and version bits.
Bytes WebpLossless(uint32_t width, uint32_t height) {
    Bytes body{0x2F};
    Little(body, (width - 1) | (height - 1) << 14, 4);
    return Webp("VP8L", body);
}
// Lossy: a key frame's 3-byte tag, the start code, 14-bit width and height
// (the top 2 bits a scale, set here to show it is left out).
Bytes WebpLossy(uint16_t width, uint16_t height) {
    Bytes body{0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A};
    Little(body, width | 0x4000u, 2);
    Little(body, height | 0x8000u, 2);
    return Webp("VP8 ", body);
}
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
// PCX's 128-byte header: manufacturer, version, encoding, bits, then xmin,
// ymin, xmax, ymax; at 65 the planes and at 66 the bytes of a plane's line.
Bytes Pcx(uint16_t xmin, uint16_t ymin, uint16_t xmax, uint16_t ymax, uint16_t lineBytes = 320) {
    Bytes b{0x0A, 5, 1, 8};
    for (uint16_t value : {xmin, ymin, xmax, ymax})
        Little(b, value, 2);
    b.resize(65, 0);
    b.push_back(1);
    Little(b, lineBytes, 2);
    b.resize(128, 0);
    return b;
}

struct ProbeRow {
    const char* name;
    Bytes bytes;
    PictureKind kind;
    bool sizeKnown;
    int64_t width, height;
};

void PrintTo(const ProbeRow& row, std::ostream* out) {
    *out << row.name;
}

class ProbePictureTest : public ::testing::TestWithParam<ProbeRow> {};

TEST_P(ProbePictureTest, TellsTheReaderAndTheSize) {
    const ProbeRow& row = GetParam();
    const PictureProbe probe = ProbePicture(row.bytes.data(), row.bytes.size());
    EXPECT_EQ(probe.kind, row.kind);
    ASSERT_EQ(probe.sizeKnown, row.sizeKnown);
    if (row.sizeKnown) {
        EXPECT_EQ(probe.width, row.width);
        EXPECT_EQ(probe.height, row.height);
    }
}

Bytes Cut(Bytes bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ProbePictureTest,
    ::testing::Values(
        ProbeRow{"bmp24", Bmp(640, 480, 24, 0), PictureKind::ReaderBmp, true, 640, 480},
        ProbeRow{"bmp32", Bmp(3, 2, 32, 0), PictureKind::ReaderBmp, true, 3, 2},
        ProbeRow{"bmp32BitFields", Bmp(3, 2, 32, 3), PictureKind::ReaderBmp, true, 3, 2},
        ProbeRow{"bmpTopDown", Bmp(7, -5, 24, 0), PictureKind::ReaderBmp, true, 7, 5},
        ProbeRow{"bmpHuge", Bmp(10000, 10000, 24, 0), PictureKind::ReaderBmp, true, 10000, 10000},
        ProbeRow{"bmp8", Bmp(16, 9, 8, 0), PictureKind::OtherBmp, true, 16, 9},
        ProbeRow{"bmpRle8", Bmp(16, 9, 8, 1), PictureKind::OtherBmp, true, 16, 9},
        ProbeRow{"bmp24Rle", Bmp(16, 9, 24, 1), PictureKind::OtherBmp, true, 16, 9},
        ProbeRow{"bmp16", Bmp(16, 9, 16, 0), PictureKind::OtherBmp, true, 16, 9},
        ProbeRow{"bmpOs2", Os2Bmp(300, 200), PictureKind::OtherBmp, true, 300, 200},
        ProbeRow{"bmpCut", Cut(Bmp(16, 9, 24, 0), 30), PictureKind::OtherBmp, false, 0, 0},
        ProbeRow{"png", Png(1024, 768), PictureKind::Png, true, 1024, 768},
        ProbeRow{"pngHuge", Png(70000, 70000), PictureKind::Png, true, 70000, 70000},
        ProbeRow{"pngCut", Cut(Png(1, 1), 20), PictureKind::Png, false, 0, 0},
        ProbeRow{"pngSentAsText", Bytes{0x89, 'P', 'N', 'G', '\n', 0x1A, '\n', 0, 0, 0},
                 PictureKind::Png, false, 0, 0},
        ProbeRow{"jpegFrameFirst", Jpeg({Frame(0xC0, 320, 200)}), PictureKind::Jpeg, true, 320,
                 200},
        ProbeRow{"jpegBehindMetadataAndTables", Jpeg({App0, Tables, Frame(0xC2, 4000, 3000)}),
                 PictureKind::Jpeg, true, 4000, 3000},
        ProbeRow{"jpegFillBytes", Jpeg({Bytes{0xFF, 0xFF}, App0, Frame(0xC1, 5, 6)}),
                 PictureKind::Jpeg, true, 5, 6},
        ProbeRow{"jpegScanBeforeFrame",
                 Jpeg({App0, Segment(0xDA, Bytes(10, 0)), Frame(0xC0, 5, 6)}), PictureKind::Jpeg,
                 false, 0, 0},
        ProbeRow{"jpegCut", Cut(Jpeg({App0, Frame(0xC0, 320, 200)}), 26), PictureKind::Jpeg, false,
                 0, 0},
        ProbeRow{"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 0x2C, 1, 0xC8, 0}, PictureKind::Gif,
                 true, 300, 200},
        ProbeRow{"gif87Huge", Bytes{'G', 'I', 'F', '8', '7', 'a', 0xFF, 0xFF, 0xFF, 0xFF},
                 PictureKind::Gif, true, 65535, 65535},
        ProbeRow{"gifCut", Bytes{'G', 'I', 'F', '8', '9', 'a', 1}, PictureKind::Gif, false, 0, 0},
        ProbeRow{"webpCanvas", WebpCanvas(16384, 3), PictureKind::Webp, true, 16384, 3},
        ProbeRow{"webpLossless", WebpLossless(16384, 9), PictureKind::Webp, true, 16384, 9},
        ProbeRow{"webpLossy", WebpLossy(16383, 7), PictureKind::Webp, true, 16383, 7},
        ProbeRow{"webpCut", Cut(WebpLossy(5, 7), 24), PictureKind::Webp, false, 0, 0},
        ProbeRow{"tiffIntel", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, PictureKind::Tiff, false, 0, 0},
        ProbeRow{"tiffMotorola", Bytes{'M', 'M', 0, 42, 0, 0, 0, 8}, PictureKind::Tiff, false, 0,
                 0},
        ProbeRow{"bigTiff", Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, PictureKind::Tiff, false, 0, 0},
        ProbeRow{"ppmWithComment", Text("P6\n# made by hand\n 640\t480\n255\n"), PictureKind::Pnm,
                 true, 640, 480},
        ProbeRow{"pbmHuge", Text("P1 99999999999999 2 "), PictureKind::Pnm, true, 9999999999, 2},
        // Leading zeros are no digits of the size (the fuzzer's: "0000000371"
        // was taken for the height, SDL2_image asked for 1.5 GB).
        ProbeRow{"pbmLeadingZeros", Text("P4 1 00000003714211184 "), PictureKind::Pnm, true, 1,
                 3714211184},
        ProbeRow{"pgmCut", Text("P5 64"), PictureKind::Pnm, false, 0, 0},
        // The byte after a number ends it, a '#' too, as the shell's reader
        // takes it (the fuzzer's: sized 4404 x 255, SDL2_image asked for 195 GB).
        ProbeRow{"pgmNumberEndedByHash", Text("P2\n4404#44440444\n255\n"), PictureKind::Pnm, true,
                 4404, 44440444},
        ProbeRow{"pcx", Pcx(10, 20, 329, 219), PictureKind::Pcx, true, 320, 200},
        ProbeRow{"pcxCut", Cut(Pcx(10, 20, 329, 219), 67), PictureKind::Pcx, false, 0, 0},
        // SDL2_image's line is planes times a signed length: calloc(-91368).
        ProbeRow{"pcxNegativeLine", Pcx(0, 0, 0, 65535, 0x8908), PictureKind::Pcx, false, 0, 0},
        ProbeRow{"pcxEmptyLine", Pcx(0, 0, 9, 9, 0), PictureKind::Pcx, false, 0, 0},
        ProbeRow{"svg", Text("<?xml version=\"1.0\"?>\n<svg width=\"9\"/>"), PictureKind::Svg,
                 false, 0, 0},
        ProbeRow{"svgWithMark", Text("\xEF\xBB\xBF  <svg/>"), PictureKind::Svg, false, 0, 0},
        ProbeRow{"xmlNotSvg", Text("<?xml version=\"1.0\"?><html/>"), PictureKind::Unknown, false,
                 0, 0},
        ProbeRow{"oneByte", Bytes{'B'}, PictureKind::Unknown, false, 0, 0}),
    [](const ::testing::TestParamInfo<ProbeRow>& row) { return std::string(row.param.name); });

TEST(ProbeTgaTest, ATgaIsKnownByItsNameAndSizedByItsHeader) {
    for (const char* name : {"a.tga", "B.TGA", "c.Tga"})
        EXPECT_TRUE(NamedTga(name)) << name;
    for (const char* name : {"tga", "a.tgab", "a.tg", ""})
        EXPECT_FALSE(NamedTga(name)) << name;
    // The 18-byte header: width and height at 12 and 14, little-endian.
    Bytes header(18, 0);
    header[2] = 2, header[12] = 0x40, header[13] = 0x01, header[14] = 0xF0, header[15] = 0;
    const PictureProbe probe = ProbeTga(header.data(), header.size());
    EXPECT_EQ(probe.kind, PictureKind::Tga);
    ASSERT_TRUE(probe.sizeKnown);
    EXPECT_EQ(probe.width, 320);
    EXPECT_EQ(probe.height, 240);
    EXPECT_FALSE(ProbeTga(header.data(), 17).sizeKnown);
}

} // namespace
